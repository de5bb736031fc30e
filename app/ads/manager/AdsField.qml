import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// An outlined one-line field of the ads screens; `capitals` types in capital letters.
HudTextField {
    property bool capitals: false
    Layout.fillWidth: true
    selectByMouse: true
    inputMethodHints: capitals ? Qt.ImhUppercaseOnly : Qt.ImhNone
}
