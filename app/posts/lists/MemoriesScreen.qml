import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The user's posts from this day in earlier years, each under how many years ago.
// Pull down to refresh.
Page {
    id: page
    objectName: "memoriesScreen"
    readonly property alias memoriesState: memories
    readonly property real columnWidth: Math.max(0, Math.min(680, width - 24))

    header: PageTopBar {
        page: page
        title: "🕰️ " + I18n.t("Memories")
    }
    background: HudBackground {}

    MemoriesScreenState {
        id: memories
        pelora: peloraState
        Component.onCompleted: requestReload()
    }

    HudSpinner {
        objectName: "loadSpinner"
        anchors.centerIn: parent
        visible: running
        running: !memories.loaded
    }

    RefreshList {
        id: list
        objectName: "memoriesList"
        anchors.fill: parent
        visible: memories.loaded
        model: memories.posts
        spacing: 16
        topMargin: 12
        bottomMargin: 24
        refreshing: memories.reloading
        onRefresh: memories.requestReload()

        header: ListIntro {
            width: list.width
            columnWidth: page.columnWidth
            text: I18n.t("Your posts from this day in earlier years. Only you see this page.")
            empty: memories.empty
            emptyIcon: "history"
            emptyText: I18n.t("No memories for today. Posts you make now will come back here in the years ahead.")
        }

        delegate: ColumnLayout {
            id: memory
            required property var post
            required property int yearsAgo
            x: (list.width - width) / 2
            width: page.columnWidth
            spacing: 8
            Text {
                objectName: "memoryHeading"
                Layout.fillWidth: true
                text: memory.yearsAgo + " " + I18n.t(memories.yearsWord(memory.yearsAgo))
                textFormat: Text.PlainText
                font: Theme.titleMedium
                color: Theme.onSurface
            }
            PostCard {
                objectName: "postCard"
                Layout.fillWidth: true
                post: memory.post
            }
        }
    }
}
