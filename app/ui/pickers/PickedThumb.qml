import QtQuick
import Pelora

// The square preview of a chosen file with a remove button. It removes nothing itself:
//   PickedThumb { file: model.file; size: 84; onRemove: state.removeFile(index) }
Item {
    id: root

    property pickedFile file
    property real size: 84
    signal remove()

    readonly property bool showsPicture: !file.isAudio && !file.isVideo && file.hasBytes && !picture.failed

    width: size
    height: size

    Rectangle {
        objectName: "thumbTile"
        anchors.fill: parent
        radius: 10
        color: Theme.surfaceHighest
        visible: !root.showsPicture

        Column {
            anchors.centerIn: parent
            width: parent.width - 8
            spacing: 2

            HudIcon {
                objectName: "thumbIcon"
                anchors.horizontalCenter: parent.horizontalCenter
                color: Theme.primary
                name: root.file.isAudio ? "music_note" : root.file.isVideo ? "videocam" : "image"
            }
            Text {
                objectName: "thumbName"
                width: parent.width
                text: root.file.name
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: Theme.onSurface
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAnywhere
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
    }

    PickedPicture {
        id: picture
        objectName: "thumbPicture"
        anchors.fill: parent
        radius: 10
        bytes: !root.file.isAudio && !root.file.isVideo ? root.file.bytes : ""
        visible: root.showsPicture
    }

    Rectangle {
        objectName: "thumbRemove"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 2
        width: 20
        height: 20
        radius: 10
        color: Qt.rgba(0, 0, 0, 0.54)
        Accessible.role: Accessible.Button
        Accessible.name: I18n.t("Remove")

        HudIcon {
            anchors.centerIn: parent
            name: "close"
            size: 16
            color: "white"
        }

        TapHandler { onTapped: root.remove() }
    }
}
