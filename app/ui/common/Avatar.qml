import QtQuick
import Qt5Compat.GraphicalEffects
import Pelora

// The round user picture: the picture at api.abs(url), or the name's first character on
// an accent tile when there is no picture or it cannot be loaded. Empty while loading.
Item {
    id: avatar
    property string url: ""
    property string name: ""
    property real size: 40

    implicitWidth: size
    implicitHeight: size
    readonly property bool showsLetter: url === "" || picture.status === Image.Error

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        visible: avatar.showsLetter
        color: Theme.alpha(Theme.accent, 0.18)
        Text {
            anchors.centerIn: parent
            text: Graphemes.initial(avatar.name)
            textFormat: Text.PlainText
            color: Theme.accent
            font.pixelSize: Math.max(1, 0.42 * avatar.size)
            font.weight: Font.Black
        }
    }

    Image {
        id: picture
        anchors.fill: parent
        visible: status === Image.Ready
        source: avatar.url === "" ? "" : api.abs(avatar.url)
        sourceSize: Qt.size(avatar.size * 2, avatar.size * 2)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: true
        layer.enabled: visible && Theme.shaderEffects
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: picture.width; height: picture.height; radius: width / 2 }
        }
    }
}
