import QtQuick
import Pelora

// The feed's stories strip. The rings and the story viewer come with the stories work;
// until then the strip takes its place in the feed and shows nothing.
Item {
    id: strip
    // StoryRing values, in the server's order.
    property var rings: []
    // The user added or watched stories: the feed reloads.
    signal changed()

    implicitHeight: 0
    visible: false
}
