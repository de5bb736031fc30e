import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The posts the user saved for later, with "Older posts" below them. Pull down to refresh.
Page {
    id: page
    objectName: "savedScreen"
    readonly property alias savedState: saved
    readonly property real columnWidth: Math.max(0, Math.min(680, width - 24))

    header: PageTopBar {
        page: page
        title: "🔖 " + I18n.t("Saved")
    }
    background: HudBackground {}

    SavedScreenState {
        id: saved
        pelora: peloraState
        Component.onCompleted: requestReload()
    }

    HudSpinner {
        objectName: "loadSpinner"
        anchors.centerIn: parent
        visible: running
        running: !saved.loaded
    }

    RefreshList {
        id: list
        objectName: "savedList"
        anchors.fill: parent
        visible: saved.loaded
        model: saved.posts
        spacing: 10
        topMargin: 12
        bottomMargin: 24
        refreshing: saved.reloading
        onRefresh: saved.requestReload()

        header: ListIntro {
            width: list.width
            columnWidth: page.columnWidth
            text: I18n.t("Posts you saved for later. Only you see this list.")
            empty: saved.empty
            emptyIcon: "bookmark_border"
            emptyText: I18n.t("Nothing saved yet. Tap ⋯ on a post and choose \"Save post\".")
        }

        delegate: PostCard {
            objectName: "postCard"
            required post
            x: (list.width - width) / 2
            width: page.columnWidth
            onChanged: saved.requestReload()
        }

        footer: Item {
            width: list.width
            implicitHeight: saved.cursor > 0 ? 10 + olderButton.implicitHeight : 0
            HudButton {
                id: olderButton
                objectName: "olderButton"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                visible: saved.cursor > 0
                enabled: !saved.loadingOlder
                kind: "outlined"
                text: I18n.t("Older posts")
                onClicked: saved.requestOlder()
            }
        }
    }
}
