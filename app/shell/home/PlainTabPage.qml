import QtQuick
import Pelora

// A tab page whose screen is not built yet: the tab's title on the shell's painted body.
Item {
    id: page
    // English; translated here.
    property string title

    // The shell's tab-page interface.
    function reload() {}

    Text {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        text: I18n.t(page.title)
        textFormat: Text.PlainText
        font: Theme.headlineSmall
        color: Theme.muted
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
    }
}
