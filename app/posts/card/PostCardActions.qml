import QtQuick
import QtQuick.Layouts
import Pelora

// The counts row and the four action buttons of a post card.
ColumnLayout {
    id: actions
    property PostCardState cardState
    signal commentAsked()
    signal pickerAsked()

    spacing: 6

    component ActionButton: Rectangle {
        id: button
        property string emoji
        property string label
        property bool active: true
        property bool accent: false
        signal tapped()
        signal longPressed()

        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 40
        radius: 10
        color: hover.hovered && active ? Theme.alpha(Theme.onSurface, 0.06) : "transparent"

        Row {
            anchors.centerIn: parent
            spacing: 6
            Text {
                text: button.emoji
                textFormat: Text.PlainText
                font.pixelSize: 18
                color: button.active ? Theme.onSurface : Theme.disabled
                opacity: button.active ? 1 : 0.45
            }
            Text {
                visible: text !== ""
                anchors.verticalCenter: parent.verticalCenter
                text: button.label
                textFormat: Text.PlainText
                font: Theme.labelLarge
                color: !button.active ? Theme.disabled : button.accent ? Theme.accent : Theme.onSurface
            }
        }

        HoverHandler {
            id: hover
            cursorShape: button.active ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            enabled: button.active
            onTapped: button.tapped()
            onLongPressed: button.longPressed()
        }
    }

    RowLayout {
        objectName: "countsRow"
        Layout.fillWidth: true
        visible: reactions.text !== "" || comments.text !== "" || shares.text !== ""
        spacing: 0

        Text {
            id: reactions
            objectName: "reactionsLine"
            text: actions.cardState.reactionsLine
            textFormat: Text.PlainText
            font: Theme.bodySmall
            color: Theme.muted
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: actions.cardState.openReactions()
            }
        }
        Item { Layout.fillWidth: true }
        Text {
            id: comments
            objectName: "commentsCount"
            text: actions.cardState.commentsText
            textFormat: Text.PlainText
            font: Theme.bodySmall
            color: Theme.muted
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: actions.commentAsked()
            }
        }
        Text {
            objectName: "countsDot"
            visible: comments.text !== "" && shares.text !== ""
            text: " · "
            textFormat: Text.PlainText
            font: Theme.bodySmall
            color: Theme.muted
        }
        Text {
            id: shares
            objectName: "sharesCount"
            text: actions.cardState.sharesText
            textFormat: Text.PlainText
            font: Theme.bodySmall
            color: Theme.muted
        }
    }

    HudDivider { Layout.fillWidth: true }

    RowLayout {
        Layout.fillWidth: true
        spacing: 4

        ActionButton {
            objectName: "reactButton"
            emoji: actions.cardState.reactEmoji
            label: actions.cardState.reactLabel
            accent: actions.cardState.reacted
            onTapped: actions.cardState.reactButton()
            onLongPressed: actions.pickerAsked()
        }
        ActionButton {
            objectName: "pickButton"
            emoji: "😊"
            active: actions.cardState.canPick
            onTapped: actions.pickerAsked()
        }
        ActionButton {
            objectName: "commentButton"
            emoji: "💬"
            label: I18n.t("Comment")
            onTapped: actions.commentAsked()
        }
        ActionButton {
            objectName: "shareButton"
            emoji: "↗️"
            label: I18n.t("Share")
            active: actions.cardState.canShare
            onTapped: actions.cardState.share()
        }
    }
}
