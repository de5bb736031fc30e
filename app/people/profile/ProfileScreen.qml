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
    readonly property alias profileState: ps
    readonly property real columnWidth: Math.max(0, Math.min(760, width - 20))
    readonly property real windowWidth: Window.window ? Window.window.width : width

    // The shell's tab-page interface.
    function reload() { ps.requestReload() }

    header: PageTopBar {
        visible: !page.embedded
        page: page
        title: ps.name
    }
    background: Item {}

    HudBackground {
        anchors.fill: parent
        visible: !page.embedded
    }

    ProfileScreenState {
        id: ps
        pelora: peloraState
        username: page.username
        Component.onCompleted: requestReload()
        onBlocked: if (!page.embedded) Nav.close(page)
    }

    HudSpinner {
        objectName: "loadSpinner"
        anchors.centerIn: parent
        visible: running
        running: !ps.hasData && !ps.failed
    }

    // The first load failed, whatever the cause.
    EmptyState {
        objectName: "notFound"
        y: 60
        width: page.width
        visible: ps.failed
        icon: "person_off"
        text: I18n.t("This person cannot be found.")
    }

    RefreshList {
        id: list
        objectName: "profileList"
        anchors.fill: parent
        visible: ps.hasData
        model: ps.tab === 0 ? ps.posts : null
        spacing: 10
        topMargin: 10
        bottomMargin: 90
        refreshing: ps.reloading
        onRefresh: ps.requestReload()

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
                    profile: ps
                    onAddLifeAsked: page.addLife()
                }
                Flow {
                    objectName: "tabChips"
                    Layout.topMargin: 12
                    Layout.fillWidth: true
                    spacing: 6
                    Repeater {
                        model: ps.tabs
                        HudChip {
                            required property int index
                            required property string modelData
                            objectName: "tab-" + index
                            checked: ps.tab === index
                            text: modelData
                            onClicked: ps.tab = index
                        }
                    }
                }
                ProfileTabBody {
                    Layout.topMargin: 10
                    Layout.fillWidth: true
                    profile: ps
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
            implicitHeight: ps.tab === 0 && ps.more > 0 ? 10 + olderButton.implicitHeight : 0
            HudSpinner {
                objectName: "olderSpinner"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                visible: running
                running: ps.tab === 0 && ps.more > 0 && ps.loadingOlder
            }
            HudButton {
                id: olderButton
                objectName: "olderButton"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                visible: ps.tab === 0 && ps.more > 0 && !ps.loadingOlder
                kind: "outlined"
                text: I18n.t("Older posts")
                onClicked: ps.requestOlder()
            }
        }
    }

    function addLife() {
        lifeSheet.createObject(page).open()
    }

    Component {
        id: lifeSheet
        LifeEventSheet {
            onSaved: ps.requestReload()
            onClosed: destroy()
        }
    }
}
