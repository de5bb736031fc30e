import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// One post wherever posts are listed, and at the head of its thread.
//   PostCard {
//       width: list.width
//       post: model.post            // a QVariant holding the shared PostRef
//       inThread: false             // true only at the head of the post's thread
//       handlesComment: false       // true: Comment and the comment count emit comment()
//       onGone: ...                 // the post is gone (lists of posts drop it by themselves)
//       onChanged: ...              // the post changed on the server (reload if wanted)
//       onComment: ...
//   }
// Everything the card shows lives in the post record, so a delegate made again after
// scrolling shows the same.
HudCard {
    id: card
    property var post
    property bool inThread: false
    property bool handlesComment: false
    readonly property alias cardState: cardState

    signal gone()
    signal changed()
    signal comment()

    padding: 14

    PostCardState {
        id: cardState
        post: card.post
        inThread: card.inThread
        onGone: card.gone()
        onOwnerChanged: card.changed()
    }

    function commentAction() {
        if (card.handlesComment)
            card.comment()
        else
            cardState.openThread()
    }

    contentItem: ColumnLayout {
        spacing: 10

        PostCardHeader {
            Layout.fillWidth: true
            cardState: cardState
            onMenuAsked: (button) => menuComponent.createObject(button).popup()
        }

        PostBody {
            objectName: "postBody"
            Layout.fillWidth: true
            visible: cardState.hasBody
            text: cardState.text
            bgCss: cardState.bgCss
            bgDark: cardState.bgDark
            media: cardState.media
            card: cardState.card
            maxLines: cardState.maxLines

            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                enabled: !cardState.inThread
                onTapped: cardState.openThread()
            }
        }

        Loader {
            Layout.fillWidth: true
            active: cardState.poll !== undefined
            visible: active
            sourceComponent: PollView {
                objectName: "poll"
                poll: cardState.poll
                voting: cardState.canVote
                onVote: (optionId) => cardState.vote(optionId)
            }
        }

        Loader {
            Layout.fillWidth: true
            active: cardState.isShare
            visible: active
            sourceComponent: SharedPostBox {
                cardState: card.cardState
            }
        }

        PostCardActions {
            Layout.fillWidth: true
            visible: cardState.showActions
            cardState: cardState
            onCommentAsked: card.commentAction()
            onPickerAsked: if (cardState.canPick) pickerComponent.createObject(card).open()
        }
    }

    Component {
        id: menuComponent
        HudMenu {
            id: menu
            objectName: "postMenu"
            onClosed: destroy()
            Instantiator {
                model: cardState.menuEntries()
                delegate: MenuItem {
                    required property var modelData
                    objectName: "menu-" + modelData.value
                    text: modelData.label
                    onTriggered: cardState.menu(modelData.value)
                }
                onObjectAdded: (index, object) => menu.insertItem(index, object)
                onObjectRemoved: (index, object) => menu.removeItem(object)
            }
        }
    }

    Component {
        id: pickerComponent
        ReactionPicker {
            choices: cardState.pickerChoices()
            onPicked: (kind) => cardState.react(kind)
            onClosed: destroy()
        }
    }
}
