import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// The friends tab's birthdays: today's, with a wish button, then the next 30 days'.
RefreshList {
    id: list
    property FriendsScreenState friendsState

    refreshing: friendsState.reloading
    onRefresh: friendsState.requestReload()
    bottomMargin: 90

    component Heading: Text {
        leftPadding: 12
        topPadding: 14
        bottomPadding: 6
        textFormat: Text.PlainText
        font: Theme.titleMedium
        color: Theme.onSurface
    }
    component Note: Text {
        leftPadding: 12
        rightPadding: 12
        topPadding: 8
        bottomPadding: 8
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodyMedium
        color: Theme.muted
    }

    header: Column {
        width: list.width
        Heading { text: I18n.t("Birthdays") }
        Note {
            objectName: "noBirthdaysToday"
            width: parent.width
            visible: list.friendsState.birthdaysToday.count === 0
            text: I18n.t("No birthdays today.")
        }
        Repeater {
            model: list.friendsState.birthdaysToday
            PersonRow {
                objectName: "today-" + model.username
                width: parent.width
                avatarSize: 44
                username: model.username
                name: model.name
                avatar: model.avatar
                subtitle: model.subtitle
                property string rowUser: model.username
                trailing: Component {
                    HudButton {
                        objectName: "wish-" + rowUser
                        fill: Theme.secondaryContainer
                        ink: Theme.onSecondaryContainer
                        iconName: "chat"
                        text: I18n.t("Send a wish")
                        onClicked: list.friendsState.message(rowUser)
                    }
                }
            }
        }
        Heading { text: I18n.t("In the next 30 days") }
        Note {
            objectName: "noBirthdaysSoon"
            width: parent.width
            visible: list.friendsState.birthdaysSoon.count === 0
            text: I18n.t("No birthdays coming up.")
        }
        Repeater {
            model: list.friendsState.birthdaysSoon
            PersonRow {
                objectName: "soon-" + model.username
                width: parent.width
                avatarSize: 40
                username: model.username
                name: model.name
                avatar: model.avatar
                subtitle: model.subtitle
            }
        }
        Note {
            width: parent.width
            text: I18n.t("Only friends who have added their birthday and chosen to show it are listed.")
        }
    }
}
