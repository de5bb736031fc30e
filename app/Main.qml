import QtQuick
import QtQuick.Controls.Material

Item {
    id: root
    Material.theme: Material.Dark
    Material.accent: "#2DD4BF"

    BusyIndicator {
        anchors.centerIn: parent
        running: true
    }
}
