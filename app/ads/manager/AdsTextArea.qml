import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// A multi-line field with the field look: at least `lines` lines, growing to `maxLines`.
TextArea {
    id: area
    property string label
    property int lines: 2
    property int maxLines: lines
    readonly property real lineHeight: fontMetrics.lineSpacing
    leftPadding: Theme.fieldPadding
    rightPadding: Theme.fieldPadding
    topPadding: 24
    bottomPadding: 8
    topInset: 0
    bottomInset: 0
    wrapMode: TextEdit.Wrap
    selectByMouse: true
    font: Theme.bodyLarge
    color: Theme.onSurface
    selectionColor: Theme.primary
    selectedTextColor: Theme.onPrimary
    textFormat: TextEdit.PlainText
    Layout.preferredHeight: Math.min(Math.max(contentHeight, lines * lineHeight), maxLines * lineHeight) + topPadding + bottomPadding
    FontMetrics {
        id: fontMetrics
        font: area.font
    }
    background: HudFieldFrame {
        label: area.label
        focused: area.activeFocus
        floating: true
    }
}
