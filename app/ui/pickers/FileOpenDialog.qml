import QtQuick
import QtQuick.Dialogs
// Not used here: Qt's own dialog is made of it, and where it is missing Qt 6.4 crashes on open()
// instead of failing. Imported, its absence fails the making of this dialog, which is reported.
import Qt.labs.folderlistmodel

// The file-open dialog behind pickers::runFileDialog, which sets its title, filter and window.
// Native where the platform has one (Windows); otherwise Qt's own, drawn inside the window.
FileDialog {
    fileMode: FileDialog.OpenFiles
    options: FileDialog.HideNameFilterDetails
}
