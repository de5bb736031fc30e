import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// The head of a profile: cover and picture, name, counts, the about-me line, the business box
// and the buttons that fit the viewer's relation to the person.
ColumnLayout {
    id: head
    property ProfileScreenState profile
    signal addLifeAsked()

    spacing: 0

    Item {
        Layout.fillWidth: true
        implicitHeight: 200

        Rectangle {
            id: coverBox
            objectName: "coverBox"
            width: parent.width
            height: 150
            radius: 16
            color: "transparent"
            gradient: head.profile.cover === "" ? coverGradient : null
            Gradient {
                id: coverGradient
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Theme.accent }
                GradientStop { position: 1; color: Theme.secondaryAccent }
            }
            Image {
                id: coverPicture
                objectName: "coverPicture"
                anchors.fill: parent
                visible: head.profile.cover !== "" && status === Image.Ready
                source: head.profile.cover === "" || width <= 0 ? "" : RoundedPictures.source(api.abs(head.profile.cover), 16 / width)
                sourceSize: Qt.size(Math.ceil(width * Math.max(1, Screen.devicePixelRatio)), Math.ceil(height * Math.max(1, Screen.devicePixelRatio)))
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
        }

        Rectangle {
            x: 16
            y: parent.height - height
            width: 112
            height: 112
            radius: 56
            color: Theme.pageBackground
            Avatar {
                objectName: "profileAvatar"
                anchors.centerIn: parent
                url: head.profile.avatar
                name: head.profile.name
                size: 104
            }
        }
    }

    Text {
        objectName: "profileName"
        Layout.topMargin: 8
        Layout.fillWidth: true
        text: head.profile.name
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.headlineSmall.family
        font.pixelSize: Theme.headlineSmall.pixelSize
        font.weight: Font.Black
        color: Theme.onSurface
    }
    Text {
        objectName: "handleLine"
        Layout.fillWidth: true
        text: head.profile.handleLine
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodySmall
        color: Theme.muted
    }
    Text {
        objectName: "profileBio"
        Layout.topMargin: 6
        Layout.fillWidth: true
        visible: head.profile.bio !== ""
        text: head.profile.bio
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodyMedium
        color: Theme.onSurface
    }
    BizRow {
        objectName: "bizRow"
        Layout.topMargin: 10
        Layout.fillWidth: true
        visible: head.profile.biz !== undefined && head.profile.biz !== null
        info: head.profile.biz
    }

    Flow {
        objectName: "profileButtons"
        Layout.topMargin: 10
        Layout.fillWidth: true
        spacing: 8

        HudButton {
            objectName: "editProfile"
            visible: head.profile.own
            iconName: "edit"
            text: I18n.t("Edit profile")
            onClicked: head.profile.requestEdit()
        }
        HudButton {
            objectName: "addLife"
            visible: head.profile.own
            kind: "outlined"
            iconName: "celebration"
            text: I18n.t("Add a life event")
            onClicked: head.addLifeAsked()
        }

        FriendButtons {
            objectName: "profileFriendButtons"
            visible: !head.profile.own
            username: head.profile.username
            friendState: head.profile.own ? "" : head.profile.relation
            onReported: (state) => head.profile.friendReported(state)
        }
        HudButton {
            objectName: "profileMessage"
            visible: !head.profile.own
            kind: "outlined"
            iconName: "chat_bubble_outline"
            text: I18n.t("Message")
            onClicked: head.profile.message()
        }
        HudButton {
            objectName: "profile-close"
            visible: head.profile.relation === "friends"
            kind: "outlined"
            iconName: head.profile.close ? "star" : "star_border"
            iconInk: "#F59E0B"
            text: head.profile.close ? I18n.t("Close friend") : I18n.t("Add to close friends")
            onClicked: head.profile.requestToggleClose()
        }
        HudButton {
            objectName: "followAgain"
            visible: !head.profile.own && head.profile.followAgainLabel !== ""
            kind: "outlined"
            text: head.profile.followAgainLabel
            onClicked: head.profile.requestFollow("follow")
        }
        HudIconButton {
            id: menuButton
            objectName: "profileMenu"
            visible: !head.profile.own
            iconName: "more_vert"
            ToolTip.text: I18n.t("More")
            onClicked: menuComponent.createObject(menuButton).popup(menuButton, 8, 8)
        }
    }

    Component {
        id: menuComponent
        HudMenu {
            id: menu
            objectName: "profileMenuPopup"
            onClosed: destroy()
            Instantiator {
                model: head.profile.menuEntries
                delegate: MenuItem {
                    required property var modelData
                    objectName: "menu-" + modelData.value
                    height: 48
                    text: modelData.label
                    onTriggered: head.profile.requestChoose(modelData.value)
                }
                onObjectAdded: (index, object) => menu.insertItem(index, object)
                onObjectRemoved: (index, object) => menu.removeItem(object)
            }
        }
    }
}
