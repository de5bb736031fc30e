import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The business account: the form while there is no business or it is being changed, else the view.
AdsSection {
    id: part
    property AdsScreenState ads
    title: "1. 🏪 " + I18n.t("Business account")

    // The form.
    AdsNote {
        visible: ads.showForm
        text: I18n.t("People see your business name, what you do, city, phone and website on your profile. GSTIN and Udyam are only for our team.")
    }
    AdsField {
        objectName: "bizName"
        visible: ads.showForm
        label: I18n.t("Business name") + " *"
        text: ads.fields.name
        onTextEdited: ads.setField("name", text)
    }
    AdsComboBox {
        objectName: "bizCategory"
        visible: ads.showForm
        Layout.fillWidth: true
        label: I18n.t("What the business does") + " *"
        model: ads.categories
        currentIndex: ads.categoryIndex
        onActivated: (index) => ads.setCategory(ads.categories[index].key)
    }
    AdsTextArea {
        objectName: "bizAbout"
        visible: ads.showForm
        Layout.fillWidth: true
        label: I18n.t("About the business")
        lines: 2
        text: ads.fields.about
        onTextChanged: if (activeFocus) ads.setField("about", text)
    }
    AdsField {
        objectName: "bizPhone"
        visible: ads.showForm
        label: I18n.t("Phone")
        hint: "98xxxxxxxx"
        inputMethodHints: Qt.ImhDialableCharactersOnly
        text: ads.fields.phone
        onTextEdited: ads.setField("phone", text)
    }
    AdsField {
        objectName: "bizCity"
        visible: ads.showForm
        label: I18n.t("City")
        text: ads.fields.city
        onTextEdited: ads.setField("city", text)
    }
    AdsField {
        objectName: "bizWebsite"
        visible: ads.showForm
        label: I18n.t("Website")
        hint: "https://"
        inputMethodHints: Qt.ImhUrlCharactersOnly
        text: ads.fields.website
        onTextEdited: ads.setField("website", text)
    }
    AdsField {
        objectName: "bizGstin"
        visible: ads.showForm
        label: "GSTIN"
        hint: "06ABCDE1234F1Z5"
        capitals: true
        text: ads.fields.gstin
        onTextEdited: ads.setField("gstin", text)
    }
    AdsField {
        objectName: "bizUdyam"
        visible: ads.showForm
        label: I18n.t("Udyam number")
        hint: "UDYAM-HR-00-0000000"
        capitals: true
        text: ads.fields.udyam
        onTextEdited: ads.setField("udyam", text)
    }
    Flow {
        visible: ads.showForm
        Layout.fillWidth: true
        spacing: 8
        HudButton {
            objectName: "bizSave"
            kind: "outlined"
            text: I18n.t("Save")
            enabled: !ads.saving
            onClicked: ads.saveBiz(false)
        }
        HudButton {
            objectName: "bizSaveAsk"
            text: I18n.t("Save and ask for verification")
            enabled: !ads.saving
            onClicked: ads.saveBiz(true)
        }
        HudButton {
            objectName: "bizCancel"
            visible: ads.hasBusiness
            kind: "text"
            text: I18n.t("Cancel")
            onClicked: ads.cancelEditing()
        }
    }

    // The view.
    Flow {
        visible: !ads.showForm
        Layout.fillWidth: true
        spacing: 8
        Text {
            objectName: "bizShownName"
            text: ads.business.name
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: Theme.bodyLarge.pixelSize
            color: Theme.onSurface
        }
        AdsChip {
            objectName: "bizChip"
            label: ads.business.chip.label
            tone: ads.business.chip.color
        }
    }
    AdsNote {
        visible: !ads.showForm && text !== ""
        text: ads.business.line
    }
    Text {
        objectName: "bizRemark"
        Layout.fillWidth: true
        visible: !ads.showForm && ads.business.remark !== ""
        text: "💬 " + ads.business.remark
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodyMedium
        color: Theme.onSurface
    }
    Flow {
        visible: !ads.showForm
        Layout.fillWidth: true
        spacing: 8
        HudButton {
            objectName: "bizChange"
            kind: "outlined"
            text: "✏️ " + I18n.t("Change")
            onClicked: ads.startEditing()
        }
        HudButton {
            objectName: "bizAsk"
            visible: ads.business.canAsk
            text: I18n.t("Save and ask for verification")
            enabled: !ads.saving
            onClicked: ads.saveBiz(true)
        }
    }
    AdsNote {
        objectName: "verifyNote"
        visible: !ads.showForm && ads.business.verifyNote
        text: I18n.t("Only verified businesses can advertise. Give your GSTIN or Udyam number and a phone number, then ask for verification.")
    }
}
