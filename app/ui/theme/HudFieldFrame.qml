import QtQuick
import Pelora

// The text-field look: filled, corners 12, a line border (primary, 1.6 px, when focused)
// and the label in the muted colour, floating to the top start when `floating`.
Rectangle {
    id: frame
    property string label
    property bool floating: false
    property bool focused: false
    // Where the label starts; a field with a leading icon moves it past the icon.
    property real labelX: Theme.fieldPadding

    implicitWidth: 200
    implicitHeight: 52
    radius: Theme.fieldRadius
    color: Theme.fieldFill
    border.width: focused ? Theme.fieldFocusBorder : 1
    border.color: focused ? Theme.primary : Theme.line

    Text {
        visible: frame.label !== ""
        x: frame.labelX
        width: frame.width - 2 * Theme.fieldPadding
        y: frame.floating ? 6 : (frame.height - height) / 2
        text: frame.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.muted
        font.pixelSize: frame.floating ? 12 : 16
        font.letterSpacing: frame.floating ? 0.4 : 0.5
        Behavior on y { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
        Behavior on font.pixelSize { NumberAnimation { duration: 120 } }
    }
}
