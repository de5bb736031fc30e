import QtQuick
import Pelora

// The feed's stories strip: "Add story" first, then one ring per person with stories; a
// coloured ring while some are unseen. `changed` after a story was added or watched.
Item {
    id: strip
    // StoryRing values, in the server's order.
    property var rings: []
    signal changed()

    implicitHeight: 92

    StoriesStripState {
        id: stripState
        pelora: peloraState
        rings: strip.rings
        onChanged: strip.changed()
    }

    ListView {
        id: list
        anchors.fill: parent
        orientation: ListView.Horizontal
        spacing: 4
        clip: true
        header: StoryRingItem {
            objectName: "story-add"
            label: I18n.t("Add story")
            picture: stripState.meAvatar
            badge: true
            onTapped: stripState.add()
        }
        model: stripState.rows
        delegate: StoryRingItem {
            required property var modelData
            required property int index
            objectName: modelData.key
            label: modelData.label
            picture: modelData.avatar
            unseen: modelData.unseen
            onTapped: stripState.open(index)
        }
    }
}
