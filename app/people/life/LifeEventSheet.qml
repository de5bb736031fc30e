import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// The sheet that adds a life event to one's own profile; `saved()` after a successful save,
// then it closes.
HudSheet {
    id: sheet
    objectName: "lifeEventSheet"
    readonly property alias lifeState: life
    signal saved()

    parent: Overlay.overlay
    height: Math.min(implicitHeight, parent ? parent.height : implicitHeight)
    modal: true

    LifeEventSheetState {
        id: life
        pelora: peloraState
        onSaved: {
            sheet.saved()
            sheet.close()
        }
    }

    component FieldLabel: Text {
        textFormat: Text.PlainText
        font: Theme.bodySmall
        color: Theme.muted
    }

    contentItem: Flickable {
        implicitHeight: column.implicitHeight + 32
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 10

            Text {
                text: I18n.t("Add a life event")
                textFormat: Text.PlainText
                font: Theme.titleLarge
                color: Theme.onSurface
            }
            FieldLabel { text: I18n.t("What happened") }
            ComboBox {
                objectName: "lifeKind"
                Layout.fillWidth: true
                model: life.kinds
                textRole: "label"
                valueRole: "key"
                currentIndex: indexOfValue(life.kind)
                onActivated: life.kind = currentValue
            }
            HudTextField {
                objectName: "lifeTitle"
                Layout.fillWidth: true
                label: I18n.t("Title")
                hint: I18n.t("e.g. Started work at the family shop")
                maximumLength: 160
                onTextChanged: life.title = text
            }
            FieldLabel {
                Layout.alignment: Qt.AlignRight
                text: life.title.length + " / 160"
            }
            DatePickRow {
                objectName: "lifeDay"
                Layout.fillWidth: true
                label: I18n.t("Date")
                value: life.day
                last: Qt.formatDate(new Date(), "yyyy-MM-dd")
                onPicked: (date) => life.day = date
            }
            HudTextField {
                objectName: "lifePlace"
                Layout.fillWidth: true
                label: I18n.t("Place (optional)")
                maximumLength: 120
                onTextChanged: life.place = text
            }
            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: I18n.t("Also share it as a post")
                    textFormat: Text.PlainText
                    font: Theme.bodyLarge
                    color: Theme.onSurface
                }
                HudSwitch {
                    objectName: "lifeShare"
                    checked: life.share
                    onToggled: life.share = checked
                }
            }
            FieldLabel {
                visible: life.share && life.hasMeta
                text: I18n.t("Who can see posts")
            }
            ComboBox {
                objectName: "lifeAudience"
                Layout.fillWidth: true
                visible: life.share && life.hasMeta
                model: life.audiences
                textRole: "label"
                valueRole: "key"
                currentIndex: indexOfValue(life.visibility)
                onActivated: life.visibility = currentValue
            }
            HudButton {
                objectName: "lifeSave"
                Layout.fillWidth: true
                enabled: !life.busy
                text: I18n.t("Save")
                onClicked: life.requestSave()
            }
        }
    }
}
