import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// A multi-line field with the field look: at least `lines` lines, growing to `maxLines`, then
// scrolling inside its frame. `edited` tells what the user typed; past `maximumLength` (when set)
// the text is cut, so that what is shown is what is kept.
ScrollView {
    id: view
    property string label
    property int lines: 2
    property int maxLines: lines
    property alias text: area.text
    property int maximumLength: -1
    readonly property alias typing: area.activeFocus
    signal edited(string text)
    readonly property real lineHeight: fontMetrics.lineSpacing

    Layout.fillWidth: true
    Layout.preferredHeight: Math.min(Math.max(area.contentHeight, lines * lineHeight), maxLines * lineHeight)
                            + topPadding + bottomPadding
    // The label stays above the lines that scroll.
    topPadding: 24
    bottomPadding: 8
    leftPadding: 0
    rightPadding: 0
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
    FontMetrics {
        id: fontMetrics
        font: area.font
    }
    background: HudFieldFrame {
        label: view.label
        focused: area.activeFocus
        floating: true
    }

    TextArea {
        id: area
        objectName: view.objectName + "Input"
        leftPadding: Theme.fieldPadding
        rightPadding: Theme.fieldPadding
        topPadding: 0
        bottomPadding: 0
        topInset: 0
        bottomInset: 0
        wrapMode: TextEdit.Wrap
        selectByMouse: true
        font: Theme.bodyLarge
        color: Theme.onSurface
        selectionColor: Theme.primary
        selectedTextColor: Theme.onPrimary
        textFormat: TextEdit.PlainText
        background: null
        onTextChanged: {
            if (view.maximumLength >= 0 && length > view.maximumLength)
                remove(view.maximumLength, length) // comes back here with the cut text
            else if (activeFocus)
                view.edited(text)
        }
    }
}
