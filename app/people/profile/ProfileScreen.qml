import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// One person's profile. Pushed by Nav.openProfile with {username, embedded: false}; the home
// shell embeds the signed-in user's own as its Me tab (no page frame). Pull down to refresh.
Page {
    id: page
    objectName: "profileScreen"
    property string username
    property bool embedded: false
    readonly property alias profileState: profile
    readonly property real columnWidth: Math.max(0, Math.min(760, width - 20))
    readonly property real windowWidth: Window.window ? Window.window.width : width

    // The shell's tab-page interface.
    function reload() { profile.requestReload() }

    header: PageTopBar {
        visible: !page.embedded
        page: page
        title: profile.name
    }
    background: Item {}

    HudBackground {
        anchors.fill: parent
        visible: !page.embedded
    }

    ProfileScreenState {
        id: profile
        pelora: peloraState
        username: page.username
        Component.onCompleted: requestReload()
        onBlocked: if (!page.embedded) Nav.close(page)
    }

    BusyIndicator {
        objectName: "loadSpinner"
        anchors.centerIn: parent
        visible: running
        running: !profile.hasData && !profile.failed
    }

    // The first load failed, whatever the cause.
    EmptyState {
        objectName: "notFound"
        y: 60
        width: page.width
        visible: profile.failed
        icon: "person_off"
        text: I18n.t("This person cannot be found.")
    }

    RefreshList {
        id: list
        objectName: "profileList"
        anchors.fill: parent
        visible: profile.hasData
        model: profile.tab === 0 ? profile.posts : null
        spacing: 10
        topMargin: 10
        bottomMargin: 90
        refreshing: profile.reloading
        onRefresh: profile.requestReload()

        header: Item {
            width: list.width
            implicitHeight: headColumn.implicitHeight + 10
            ColumnLayout {
                id: headColumn
                x: (list.width - width) / 2
                width: page.columnWidth
                spacing: 0
                ProfileHeader {
                    Layout.fillWidth: true
                    profile: profile
                    onAddLifeAsked: page.addLife()
                }
                Flow {
                    objectName: "tabChips"
                    Layout.topMargin: 12
                    Layout.fillWidth: true
                    spacing: 6
                    Repeater {
                        model: profile.tabs
                        HudChip {
                            required property int index
                            required property string modelData
                            objectName: "tab-" + index
                            checked: profile.tab === index
                            text: modelData
                            onClicked: profile.tab = index
                        }
                    }
                }
                ProfileTabBody {
                    Layout.topMargin: 10
                    Layout.fillWidth: true
                    profile: profile
                    photoColumns: page.windowWidth >= 520 ? 4 : 3
                    onAddLifeAsked: page.addLife()
                }
            }
        }

        delegate: PostCard {
            objectName: "postCard"
            required post
            x: (list.width - width) / 2
            width: page.columnWidth
        }

        footer: Item {
            width: list.width
            implicitHeight: profile.tab === 0 && profile.more > 0 ? 10 + olderButton.implicitHeight : 0
            BusyIndicator {
                objectName: "olderSpinner"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                visible: running
                running: profile.tab === 0 && profile.more > 0 && profile.loadingOlder
            }
            HudButton {
                id: olderButton
                objectName: "olderButton"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                visible: profile.tab === 0 && profile.more > 0 && !profile.loadingOlder
                kind: "outlined"
                text: I18n.t("Older posts")
                onClicked: profile.requestOlder()
            }
        }
    }

    function addLife() {
        lifeSheet.createObject(page).open()
    }

    Component {
        id: lifeSheet
        LifeEventSheet {
            onSaved: profile.requestReload()
            onClosed: destroy()
        }
    }
}
