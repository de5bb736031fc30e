import QtQuick
import Pelora

// A post's text (or coloured text), media, audio files and link card, 8 apart.
//   PostBody { text: ..; bgCss: ..; bgDark: ..; media: ..; card: ..; maxLines: 12 }
// media: a QList<MediaItem> from C++; card: a LinkCard or nothing; maxLines 0: no limit.
Column {
    id: body
    property string text
    property string bgCss
    property bool bgDark: false
    property var media
    property var card
    property int maxLines: 0

    spacing: 8

    PostBodyState {
        id: bodyState
        text: body.text
        bgCss: body.bgCss
        media: body.media
        card: body.card
    }

    Loader {
        width: body.width
        active: bodyState.showsBg
        visible: active
        sourceComponent: BgText {
            text: body.text
            css: body.bgCss
            dark: body.bgDark
        }
    }

    ZoruTapText {
        objectName: "postText"
        width: body.width
        visible: bodyState.showsText
        text: bodyState.showsText ? body.text : ""
        font: Theme.bodyLarge
        lineHeight: 1.35
        maxLines: body.maxLines > 0 ? body.maxLines : 2147483647
        overflow: body.maxLines > 0 ? Text.ElideRight : Text.ElideNone
    }

    Loader {
        width: body.width
        active: bodyState.stripItems.length > 0
        visible: active
        sourceComponent: MediaStrip {
            items: bodyState.stripItems
        }
    }

    Repeater {
        model: bodyState.audioItems
        delegate: AudioTile {
            required property var modelData
            width: body.width
            url: modelData.url
        }
    }

    Loader {
        width: body.width
        active: bodyState.hasCard
        visible: active
        sourceComponent: CardView {
            card: body.card
        }
    }
}
