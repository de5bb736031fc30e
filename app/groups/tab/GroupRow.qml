import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// One group in the Groups tab: its picture, name and subtitle, an "Admin" chip for the
// viewer's own admin groups. `subtitleLines` cuts the subtitle (size line included).
HudCard {
    id: row
    property double groupId
    property string name
    property string cover
    property string subtitle
    property bool admin: false
    property int subtitleLines: 2
    signal tapped()

    padding: 12

    contentItem: RowLayout {
        spacing: 12
        GroupThumb {
            Layout.alignment: Qt.AlignTop
            cover: row.cover
            size: 48
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "groupName"
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.bodyLarge.family
                font.pixelSize: Theme.bodyLarge.pixelSize
                font.weight: 800
                color: Theme.onSurface
            }
            Text {
                objectName: "groupSubtitle"
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: row.subtitleLines
                elide: Text.ElideRight
                font: Theme.bodySmall
                color: Theme.muted
            }
        }
        HudChip {
            objectName: "adminChip"
            visible: row.admin
            enabled: false
            text: I18n.t("Admin")
        }
    }

    TapHandler {
        onTapped: row.tapped()
    }
}
