import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// A drop-down of {key, label} choices with the field look and a floating label; `chosen` is the
// index to show (-1: nothing).
ComboBox {
    id: box
    property string label
    property int chosen: -1
    currentIndex: chosen
    // A list handed over again (every change of the page does) resets the current index; the
    // choice is put back once the new list is in.
    onModelChanged: Qt.callLater(box.showChosen)
    function showChosen() {
        currentIndex = Qt.binding(() => box.chosen)
    }
    textRole: "label"
    valueRole: "key"
    topInset: 0
    bottomInset: 0
    topPadding: 24
    bottomPadding: 8
    leftPadding: Theme.fieldPadding
    font: Theme.bodyLarge
    implicitHeight: 52
    contentItem: Text {
        leftPadding: 0
        text: box.currentIndex >= 0 ? box.displayText : ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        font: box.font
        color: Theme.onSurface
    }
    background: HudFieldFrame {
        label: box.label
        focused: box.activeFocus || box.popup.visible
        floating: true
    }
}
