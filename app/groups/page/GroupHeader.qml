import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// The top of a group's page: cover, name, line, the viewer's standing and the tab chips.
ColumnLayout {
    id: head
    property GroupScreenState group
    spacing: 8

    Item {
        Layout.fillWidth: true
        implicitHeight: 150
        Rectangle {
            anchors.fill: parent
            radius: 16
            visible: head.group.cover === ""
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#2DD4BF" }
                GradientStop { position: 1; color: "#FFA63D" }
            }
        }
        Image {
            id: cover
            objectName: "groupCoverPicture"
            anchors.fill: parent
            visible: head.group.cover !== "" && status === Image.Ready
            source: head.group.cover === "" || width <= 0 ? "" : RoundedPictures.source(api.abs(head.group.cover), 16 / width)
            sourceSize: Qt.size(Math.ceil(width * Math.max(1, Screen.devicePixelRatio)), Math.ceil(height * Math.max(1, Screen.devicePixelRatio)))
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
        }
    }

    Text {
        objectName: "groupTitle"
        Layout.fillWidth: true
        text: head.group.name
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.headlineMedium.family
        font.pixelSize: Theme.headlineMedium.pixelSize
        font.weight: 800
        color: Theme.onSurface
    }
    Text {
        objectName: "groupLine"
        Layout.fillWidth: true
        text: head.group.line
        textFormat: Text.PlainText
        font: Theme.bodySmall
        color: Theme.muted
    }

    HudButton {
        objectName: "joinButton"
        visible: head.group.role === ""
        enabled: !head.group.busy
        iconName: "group_add"
        text: head.group.isPrivate ? I18n.t("Ask to join") : I18n.t("Join group")
        onClicked: head.group.join()
    }
    HudChip {
        objectName: "standingChip"
        visible: head.group.role !== ""
        checked: head.group.role === "admin" || head.group.role === "member"
        iconName: head.group.role === "pending" ? "hourglass_top" : "check"
        text: head.group.role === "pending" ? I18n.t("Waiting for an admin")
              : head.group.role === "admin" ? I18n.t("Admin") : I18n.t("Member")
    }

    Flow {
        objectName: "tabChips"
        Layout.fillWidth: true
        Layout.topMargin: 4
        spacing: 8
        Repeater {
            model: head.group.tabs
            delegate: HudChip {
                required property var modelData
                objectName: "tab-" + modelData.index
                checkable: true
                checked: head.group.tab === modelData.index
                text: modelData.label
                onClicked: {
                    head.group.tab = modelData.index
                    checked = Qt.binding(() => head.group.tab === modelData.index)
                }
            }
        }
    }
}
