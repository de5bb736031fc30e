import QtQuick
import QtQuick.Controls
import Pelora

// A framed text of several lines for the group form: grows from minLines to maxLines, then
// scrolls; at most maxLength characters. `value` is the owner's text, edited(text) its change.
ScrollView {
    id: area
    property string label
    property string value
    property int minLines: 2
    property int maxLines: 5
    property int maxLength: 1000
    readonly property real lineHeight: field.font.pixelSize * 1.45
    signal edited(string text)

    implicitHeight: Math.max(minLines * lineHeight, Math.min(field.contentHeight, maxLines * lineHeight))
                    + field.topPadding + field.bottomPadding
    clip: true

    TextArea {
        id: field
        objectName: area.objectName + "Field"
        wrapMode: TextEdit.Wrap
        font: Theme.bodyLarge
        color: Theme.onSurface
        selectByMouse: true
        leftPadding: Theme.fieldPadding
        rightPadding: Theme.fieldPadding
        topPadding: 24
        bottomPadding: 8
        text: area.value
        onTextChanged: {
            if (length > area.maxLength) {
                remove(area.maxLength, length)
                return
            }
            if (text !== area.value)
                area.edited(text)
        }
        background: HudFieldFrame {
            label: area.label
            focused: field.activeFocus
            floating: field.activeFocus || field.text !== "" || field.preeditText !== ""
        }
    }
}
