import QtQuick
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
        // Cut round once when decoded, at the size shown: no layer and mask per avatar.
        readonly property int pixels: Math.ceil(avatar.size * Math.max(1, Screen.devicePixelRatio))
        source: avatar.url === "" ? "" : RoundedPictures.source(api.abs(avatar.url), 0.5)
        sourceSize: Qt.size(pixels, pixels)
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        cache: true
    }
}
