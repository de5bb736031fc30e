import QtQuick
import Pelora

// An emoji on its own, with the size and baseline a Text of it in `font` would have:
// EmojiGlyph { emoji: "💬"; font.pixelSize: 18 }. A colour emoji comes from its shared
// picture; anything else is drawn as that Text, in `color`.
Item {
    id: glyph
    property string emoji
    property font font: Qt.font({ pixelSize: 14 })
    property color color: Theme.onSurface
    readonly property var look: EmojiPictures.look(emoji, font)
    readonly property bool pictured: look.source != ""
    // Where text after the emoji on the same line would start.
    readonly property real advance: pictured ? look.advance : fallback.implicitWidth

    implicitWidth: pictured ? look.width : fallback.implicitWidth
    implicitHeight: pictured ? look.height : fallback.implicitHeight
    baselineOffset: pictured ? look.baseline : fallback.baselineOffset
    Accessible.role: Accessible.StaticText
    Accessible.name: emoji

    Image {
        objectName: "emojiPicture"
        anchors.fill: parent
        visible: glyph.pictured
        source: glyph.look.source
        sourceSize: Qt.size(glyph.implicitWidth, glyph.implicitHeight)
        smooth: false // shown at the size it was drawn at: nothing to filter
    }

    Text {
        id: fallback
        visible: !glyph.pictured
        text: glyph.pictured ? "" : glyph.emoji
        textFormat: Text.PlainText
        font: glyph.font
        color: glyph.color
    }
}
