import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pelora

// The language menu of the top bar: a translate icon (and the short label of the current
// language on wide windows) opening the seventeen languages under their native names.
ToolButton {
    id: button
    objectName: "languageButton"
    property bool wide: false

    ToolTip.text: I18n.t("Language")
    ToolTip.visible: hovered && !menu.opened
    ToolTip.delay: 600

    contentItem: Row {
        spacing: 4
        HudIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: "translate"
            size: 22
        }
        Text {
            objectName: "languageLabel"
            anchors.verticalCenter: parent.verticalCenter
            visible: button.wide
            text: AppLang.shortLabel
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: Theme.onSurface
        }
    }

    onClicked: menu.open()

    ShellMenu {
        id: menu
        objectName: "languageMenu"
        y: button.height

        Instantiator {
            model: AppLang.languages
            delegate: MenuItem {
                required property var modelData
                readonly property bool current: AppLang.lang === modelData.code
                objectName: "lang_" + modelData.code
                height: 48
                contentItem: Row {
                    spacing: 8
                    HudIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        name: current ? "check" : ""
                        size: 16
                        color: Theme.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.name
                        textFormat: Text.PlainText
                        font: Theme.bodyLarge
                        color: Theme.onSurface
                    }
                }
                onTriggered: AppLang.setLang(modelData.code)
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
