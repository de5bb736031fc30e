import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// The body of the selected tab, except the Posts tab's cards (the list's rows): the composer
// card and the empty state of Posts, About, Friends, Photos and Life events.
ColumnLayout {
    id: body
    property ProfileScreenState profile
    // Photo columns: 4 on windows of 520 px or more, 3 below.
    property int photoColumns: 4
    readonly property bool seesMore: profile.relation === "me" || profile.relation === "friends"
    signal addLifeAsked()

    spacing: 10

    // --- Posts
    HudCard {
        objectName: "composerCard"
        Layout.fillWidth: true
        visible: body.profile.tab === 0 && body.profile.own
        padding: 12
        contentItem: RowLayout {
            spacing: 12
            Avatar {
                url: body.profile.meAvatar !== "" ? body.profile.meAvatar : body.profile.avatar
                name: body.profile.meName !== "" ? body.profile.meName : body.profile.name
                size: 36
            }
            Text {
                Layout.fillWidth: true
                text: I18n.t("What is on your mind?")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.bodyLarge
                color: Theme.muted
            }
        }
        TapHandler { onTapped: body.profile.requestCompose() }
    }
    EmptyState {
        objectName: "noPosts"
        Layout.fillWidth: true
        visible: body.profile.tab === 0 && body.profile.empty
        icon: "article"
        text: I18n.t("No posts to show.")
    }

    // --- About
    HudCard {
        objectName: "aboutCard"
        Layout.fillWidth: true
        visible: body.profile.tab === 1
        padding: 14
        contentItem: ColumnLayout {
            spacing: 12
            Repeater {
                model: body.profile.aboutRows
                RowLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 12
                    HudIcon { name: modelData.icon; size: 22; color: Theme.muted }
                    Text {
                        Layout.fillWidth: true
                        text: modelData.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                    }
                }
            }
            Text {
                objectName: "nothingAdded"
                visible: body.profile.aboutRows.length === 0
                text: I18n.t("Nothing added yet.")
                textFormat: Text.PlainText
                font: Theme.bodyLarge
                color: Theme.onSurface
            }
            Text {
                objectName: "friendsSeeMore"
                visible: !body.seesMore
                text: I18n.t("Friends may see more.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodySmall
                color: Theme.muted
            }
        }
    }

    // --- Friends
    EmptyState {
        objectName: "friendsLocked"
        Layout.fillWidth: true
        visible: body.profile.tab === 2 && !body.seesMore
        icon: "lock"
        text: I18n.t("Only friends can see the friends list.")
    }
    EmptyState {
        objectName: "noFriends"
        Layout.fillWidth: true
        visible: body.profile.tab === 2 && body.seesMore && body.profile.friends.count === 0
        icon: "people"
        text: I18n.t("No friends yet.")
    }
    HudCard {
        objectName: "friendsCard"
        Layout.fillWidth: true
        visible: body.profile.tab === 2 && body.seesMore && body.profile.friends.count > 0
        contentItem: Column {
            Repeater {
                model: body.profile.tab === 2 ? body.profile.friends : null
                PersonRow {
                    objectName: model.key
                    width: parent ? parent.width : 0
                    username: model.username
                    name: model.name
                    avatar: model.avatar
                    subtitle: model.subtitle
                }
            }
        }
    }

    // --- Photos
    EmptyState {
        objectName: "noPhotos"
        Layout.fillWidth: true
        visible: body.profile.tab === 3 && body.profile.photos.length === 0
        icon: "photo_library"
        text: I18n.t("No photos to show.")
    }
    Grid {
        id: grid
        objectName: "photoGrid"
        Layout.fillWidth: true
        visible: body.profile.tab === 3 && body.profile.photos.length > 0
        columns: body.photoColumns
        spacing: 4
        readonly property real tile: Math.floor((width - (columns - 1) * spacing) / columns)
        Repeater {
            model: body.profile.tab === 3 ? body.profile.photos : []
            Item {
                required property var modelData
                objectName: "photo-" + modelData.postId
                width: grid.tile
                height: grid.tile
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: Theme.surfaceHighest
                    visible: modelData.video || picture.status !== Image.Ready
                    HudIcon {
                        anchors.centerIn: parent
                        name: modelData.video ? "play_arrow" : picture.status === Image.Error ? "broken_image" : ""
                        size: 36
                        color: Theme.muted
                    }
                }
                Image {
                    id: picture
                    anchors.fill: parent
                    visible: !modelData.video && status === Image.Ready
                    source: modelData.video || modelData.url === "" ? "" : RoundedPictures.source(api.abs(modelData.url), 8 / grid.tile)
                    sourceSize: Qt.size(Math.ceil(grid.tile * Math.max(1, Screen.devicePixelRatio)), Math.ceil(grid.tile * Math.max(1, Screen.devicePixelRatio)))
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
                TapHandler { onTapped: body.profile.openPost(modelData.postId) }
            }
        }
    }

    // --- Life events
    HudButton {
        objectName: "addLifeText"
        Layout.alignment: Qt.AlignLeft
        visible: body.profile.tab === 4 && body.profile.own
        kind: "text"
        iconName: "add"
        text: I18n.t("Add a life event")
        onClicked: body.addLifeAsked()
    }
    EmptyState {
        objectName: "noLife"
        Layout.fillWidth: true
        visible: body.profile.tab === 4 && body.profile.life.length === 0
        icon: "celebration"
        text: I18n.t("No life events yet.")
    }
    Repeater {
        model: body.profile.tab === 4 ? body.profile.life : []
        // A button holding the delete button: a tap on that one does not open the post.
        AbstractButton {
            id: lifeCard
            required property var modelData
            objectName: "life-" + modelData.id
            Layout.fillWidth: true
            padding: 12
            hoverEnabled: modelData.hasPost
            onClicked: if (modelData.hasPost) body.profile.openPost(modelData.postId)
            background: Rectangle {
                color: Theme.cardColor
                radius: Theme.cardRadius
                border.width: 1
                border.color: Theme.cardBorder
            }
            contentItem: RowLayout {
                spacing: 12
                Text {
                    text: lifeCard.modelData.emoji
                    textFormat: Text.PlainText
                    font.pixelSize: 28
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: lifeCard.modelData.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: lifeCard.modelData.line
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.bodySmall
                        color: Theme.muted
                    }
                }
                HudIconButton {
                    objectName: "deleteLife"
                    visible: body.profile.own
                    iconName: "delete_outline"
                    ToolTip.text: I18n.t("Delete")
                    onClicked: body.profile.requestDeleteLife(lifeCard.modelData.id)
                }
            }
        }
    }
}
