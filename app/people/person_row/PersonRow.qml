import QtQuick
import QtQuick.Controls
import Pelora

// One person in a list; a tap opens their profile.
//   PersonRow { username; name; avatar; subtitle; friendState; withButtons: true
//               onReported: (state) => ...; trailing: Component { ... } }
// Friend buttons show when `friendState` is not empty and the owner takes what they report
// (`withButtons`); otherwise the `trailing` part, when given. Below 520 px of width they sit
// under the name, above it at the row's end.
ItemDelegate {
    id: row
    property string username
    property string name
    property string avatar
    property string subtitle // already the at sign and user name when the list has no line
    property string friendState
    property bool withButtons: false
    property Component trailing: null
    property real avatarSize: 48
    readonly property bool narrow: width < 520
    readonly property bool showsButtons: friendState !== "" && withButtons
    signal reported(string state)

    leftPadding: 12
    rightPadding: 12
    topPadding: 8
    bottomPadding: 8
    onClicked: Nav.openProfile(row, row.username)

    contentItem: Item {
        id: body
        implicitHeight: row.narrow
            ? Math.max(row.avatarSize, texts.implicitHeight + (ends.item ? 6 + ends.height : 0))
            : Math.max(row.avatarSize, texts.implicitHeight, ends.item ? ends.height : 0)

        Avatar {
            objectName: "personAvatar"
            y: row.narrow ? 0 : (body.height - height) / 2
            url: row.avatar
            name: row.name
            size: row.avatarSize
        }

        Column {
            id: texts
            x: row.avatarSize + 12
            y: row.narrow ? 0 : (body.height - height) / 2
            width: Math.max(0, (row.narrow || !ends.item ? body.width : body.width - ends.width - 8) - x)
            Text {
                objectName: "personName"
                width: parent.width
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.bodyLarge.family
                font.pixelSize: Theme.bodyLarge.pixelSize
                font.weight: Font.ExtraBold
                color: Theme.onSurface
            }
            Text {
                objectName: "personSubtitle"
                width: parent.width
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.bodySmall
                color: Theme.muted
            }
        }

        Loader {
            id: ends
            objectName: "personEnds"
            x: row.narrow ? texts.x : body.width - width
            y: row.narrow ? texts.implicitHeight + 6 : (body.height - height) / 2
            width: !item ? 0 : row.narrow ? Math.max(0, body.width - texts.x)
                 : Math.min(Math.max(0, body.width - texts.x), item.lineWidth !== undefined ? item.lineWidth : item.implicitWidth)
            sourceComponent: row.showsButtons ? friendButtons : row.trailing
        }
    }

    Component {
        id: friendButtons
        FriendButtons {
            username: row.username
            friendState: row.friendState
            onReported: (state) => row.reported(state)
        }
    }
}
