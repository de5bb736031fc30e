import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The business account: the form while there is no business or it is being changed, else the view.
AdsSection {
    id: part
    property AdsScreenState adsState
    title: "1. 🏪 " + I18n.t("Business account")

    // The form.
    AdsNote {
        visible: adsState.showForm
        text: I18n.t("People see your business name, what you do, city, phone and website on your profile. GSTIN and Udyam are only for our team.")
    }
    AdsField {
        objectName: "bizName"
        visible: adsState.showForm
        label: I18n.t("Business name") + " *"
        text: adsState.fields.name
        onTextEdited: adsState.setField("name", text)
    }
    AdsComboBox {
        objectName: "bizCategory"
        visible: adsState.showForm
        Layout.fillWidth: true
        label: I18n.t("What the business does") + " *"
        model: adsState.categories
        chosen: adsState.categoryIndex
        onActivated: (index) => adsState.setCategory(adsState.categories[index].key)
    }
    AdsTextArea {
        objectName: "bizAbout"
        visible: adsState.showForm
        label: I18n.t("About the business")
        lines: 2
        text: adsState.fields.about
        onEdited: (text) => adsState.setField("about", text)
    }
    AdsField {
        objectName: "bizPhone"
        visible: adsState.showForm
        label: I18n.t("Phone")
        hint: "98xxxxxxxx"
        inputMethodHints: Qt.ImhDialableCharactersOnly
        text: adsState.fields.phone
        onTextEdited: adsState.setField("phone", text)
    }
    AdsField {
        objectName: "bizCity"
        visible: adsState.showForm
        label: I18n.t("City")
        text: adsState.fields.city
        onTextEdited: adsState.setField("city", text)
    }
    AdsField {
        objectName: "bizWebsite"
        visible: adsState.showForm
        label: I18n.t("Website")
        hint: "https://"
        inputMethodHints: Qt.ImhUrlCharactersOnly
        text: adsState.fields.website
        onTextEdited: adsState.setField("website", text)
    }
    AdsField {
        objectName: "bizGstin"
        visible: adsState.showForm
        label: "GSTIN"
        hint: "06ABCDE1234F1Z5"
        capitals: true
        text: adsState.fields.gstin
        onTextEdited: adsState.setField("gstin", text)
    }
    AdsField {
        objectName: "bizUdyam"
        visible: adsState.showForm
        label: I18n.t("Udyam number")
        hint: "UDYAM-HR-00-0000000"
        capitals: true
        text: adsState.fields.udyam
        onTextEdited: adsState.setField("udyam", text)
    }
    Flow {
        visible: adsState.showForm
        Layout.fillWidth: true
        spacing: 8
        HudButton {
            objectName: "bizSave"
            kind: "tonal"
            text: I18n.t("Save")
            enabled: !adsState.saving
            onClicked: adsState.saveBiz(false)
        }
        HudButton {
            objectName: "bizSaveAsk"
            text: I18n.t("Save and ask for verification")
            enabled: !adsState.saving
            onClicked: adsState.saveBiz(true)
        }
        HudButton {
            objectName: "bizCancel"
            visible: adsState.hasBusiness
            kind: "text"
            text: I18n.t("Cancel")
            onClicked: adsState.cancelEditing()
        }
    }

    // The view.
    Flow {
        visible: !adsState.showForm
        Layout.fillWidth: true
        spacing: 8
        Text {
            objectName: "bizShownName"
            text: adsState.business.name
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: Theme.bodyLarge.pixelSize
            color: Theme.onSurface
        }
        AdsChip {
            objectName: "bizChip"
            label: adsState.business.chip.label
            tone: adsState.business.chip.color
        }
    }
    AdsNote {
        visible: !adsState.showForm && text !== ""
        text: adsState.business.line
    }
    Text {
        objectName: "bizRemark"
        Layout.fillWidth: true
        visible: !adsState.showForm && adsState.business.remark !== ""
        text: "💬 " + adsState.business.remark
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodyMedium
        color: Theme.onSurface
    }
    Flow {
        visible: !adsState.showForm
        Layout.fillWidth: true
        spacing: 8
        HudButton {
            objectName: "bizChange"
            kind: "outlined"
            text: "✏️ " + I18n.t("Change")
            onClicked: adsState.startEditing()
        }
        HudButton {
            objectName: "bizAsk"
            visible: adsState.business.canAsk
            text: I18n.t("Save and ask for verification")
            enabled: !adsState.saving
            onClicked: adsState.saveBiz(true)
        }
    }
    AdsNote {
        objectName: "verifyNote"
        visible: !adsState.showForm && adsState.business.verifyNote
        text: I18n.t("Only verified businesses can advertise. Give your GSTIN or Udyam number and a phone number, then ask for verification.")
    }
}
