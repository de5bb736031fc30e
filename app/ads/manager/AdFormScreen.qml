import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The ad form: a new ad, a boosted post or a change of an ad, sent for checking.
// Pushed by the ads page with {calls, me, boost, ad}; closes with true after a send.
Page {
    id: page
    objectName: "adFormScreen"
    property var calls
    property var me
    property string boost: ""
    property var ad
    readonly property alias formState: form
    readonly property real columnWidth: Math.max(0, Math.min(680, width - 24))

    header: PageTopBar {
        page: page
        title: form.title
    }
    background: HudBackground {}

    AdFormScreenState {
        id: form
        calls: page.calls
        me: page.me
        boost: page.boost
        ad: page.ad
        Component.onCompleted: start()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: column.implicitHeight + 80
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: (page.width - width) / 2
            y: 12
            width: page.columnWidth
            spacing: 10

            Text {
                objectName: "formRemark"
                Layout.fillWidth: true
                visible: form.remarkLine !== ""
                text: form.remarkLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyMedium
                color: Theme.onSurface
            }
            AdsNote {
                objectName: "activeNote"
                visible: form.showActiveNote
                text: I18n.t("After a change the ad stops until our team checks it again.")
            }
            AdsNote {
                objectName: "boostNote"
                visible: page.boost !== ""
                text: I18n.t("The pictures of your post are used if you add none.")
            }
            AdsField {
                objectName: "headField"
                label: I18n.t("Headline") + " *"
                maximumLength: 80
                text: form.head
                onTextEdited: form.head = text
            }
            AdsNote {
                Layout.alignment: Qt.AlignRight
                Layout.fillWidth: false
                text: form.head.length + "/80"
            }
            AdsTextArea {
                objectName: "wordsField"
                label: I18n.t("Words")
                lines: 2
                maxLines: 6
                maximumLength: 600
                text: form.text
                onEdited: (text) => form.text = text
            }

            Text {
                text: I18n.t("Photos or a short video")
                textFormat: Text.PlainText
                font: Theme.titleSmall
                color: Theme.onSurface
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: form.keptNames
                    delegate: AdsMediaChip {
                        objectName: "kept-" + index
                        iconName: "image"
                        text: modelData
                        onRemove: form.removeKept(index)
                    }
                }
                Repeater {
                    model: form.fileNames
                    delegate: AdsMediaChip {
                        objectName: "file-" + index
                        text: modelData
                        onRemove: form.removeFile(index)
                    }
                }
                HudChip {
                    objectName: "addMedia"
                    visible: form.canAddMedia
                    iconName: "add_photo_alternate"
                    text: I18n.t("Add photo/video")
                    onClicked: form.pick()
                }
            }

            AdsComboBox {
                objectName: "adCategory"
                Layout.fillWidth: true
                label: I18n.t("What the ad is about")
                model: form.categories
                chosen: form.categoryIndex
                onActivated: (index) => form.setCategory(form.categories[index].key)
            }
            AdsComboBox {
                objectName: "adCta"
                Layout.fillWidth: true
                label: I18n.t("Button")
                model: form.ctas
                chosen: form.ctaIndex
                onActivated: (index) => form.setCta(form.ctas[index].key)
            }
            AdsField {
                objectName: "urlField"
                visible: form.cta === "visit"
                label: I18n.t("Website link")
                hint: "https://"
                inputMethodHints: Qt.ImhUrlCharactersOnly
                text: form.url
                onTextEdited: form.url = text
            }

            Text {
                text: I18n.t("Who sees it")
                textFormat: Text.PlainText
                font: Theme.titleSmall
                color: Theme.onSurface
            }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: form.apps
                    delegate: HudChip {
                        objectName: "app-" + modelData.key
                        checkable: true
                        checked: modelData.ticked
                        iconName: checked ? "check" : ""
                        text: modelData.label
                        onToggled: form.tickApp(modelData.key, checked)
                    }
                }
            }
            AdsField {
                objectName: "cityField"
                label: I18n.t("Cities")
                text: form.city
                onTextEdited: form.city = text
            }
            AdsNote { text: I18n.t("comma between; empty = everywhere") }
            AdsNote { text: I18n.t("Languages") + " (" + I18n.t("none ticked = all") + ")" }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: form.langs
                    delegate: HudChip {
                        objectName: "lang-" + modelData.key
                        checkable: true
                        checked: modelData.ticked
                        iconName: checked ? "check" : ""
                        text: modelData.label
                        onToggled: form.tickLang(modelData.key, checked)
                    }
                }
            }
            AdsNote { text: I18n.t("Ads are never shown to people under 18.") }

            Text {
                text: I18n.t("Budget")
                textFormat: Text.PlainText
                font: Theme.titleSmall
                color: Theme.onSurface
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                AdsField {
                    objectName: "budgetField"
                    label: I18n.t("Per day") + " (₹)"
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                    text: form.budget
                    onTextEdited: form.budget = text
                }
                AdsField {
                    objectName: "daysField"
                    label: I18n.t("Days")
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                    text: form.days
                    onTextEdited: form.days = text
                }
            }
            AdsNote { objectName: "estimate"; text: form.estimate }
            AdsNote { text: form.walletLine }
            AdsNote { text: form.checkLine }

            HudButton {
                objectName: "sendButton"
                Layout.fillWidth: true
                enabled: !form.sending
                text: form.sending ? "" : (form.changing ? I18n.t("Save and send for checking") : I18n.t("Send for checking"))
                HudSpinner {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    visible: running
                    running: form.sending
                }
                onClicked: form.send()
            }
        }
    }
}
