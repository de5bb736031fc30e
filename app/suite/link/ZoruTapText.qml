import QtQuick
import Pelora

// User or server text with its web addresses underlined and tappable; the rest shows as written.
//   ZoruTapText { width: parent.width; text: post.text; maxLines: 4; overflow: Text.ElideRight }
Item {
    id: root

    property string text
    // Plain text put in front of the text's own pieces.
    property string leading
    property alias font: label.font
    property alias color: label.color
    property alias maxLines: label.maximumLineCount
    property alias overflow: label.elide
    property alias wrapMode: label.wrapMode
    property alias lineHeight: label.lineHeight
    property alias horizontalAlignment: label.horizontalAlignment
    readonly property alias truncated: label.truncated
    readonly property alias lineCount: label.lineCount

    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    ZoruTapTextState {
        id: tapState
        text: root.text
        leading: root.leading
    }

    Text {
        id: label
        objectName: "tapTextLabel"
        width: root.width
        text: tapState.richText
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        color: Theme.onSurface
        font: Theme.bodyMedium
        linkColor: color
        onLinkActivated: (anchor) => tapState.open(anchor)

        HoverHandler {
            cursorShape: label.hoveredLink.length > 0 ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }
}
