import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The flier maker, pushed by the media tools; "Done" closes it with the made picture's address.
Page {
    id: page
    objectName: "flierScreen"
    readonly property alias flier: flier

    header: PageTopBar {
        page: page
        title: I18n.t("Flier / banner")
    }
    background: HudBackground {}

    FlierScreenState {
        id: flier
        pelora: peloraState
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 28
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 14
            y: 14
            width: scroller.width - 28
            spacing: 12

            HudSegmented {
                objectName: "shapes"
                visible: flier.shapes.length > 0
                Layout.fillWidth: true
                options: flier.shapes.map(shape => ({ value: shape.key, label: shape.label }))
                current: flier.shape
                onPicked: (value) => flier.shape = value
            }

            FlierField {
                objectName: "headline"
                label: I18n.t("Main words")
                maximumLength: 80
                onTextChanged: flier.headline = text
            }
            FlierField {
                objectName: "sub"
                label: I18n.t("Second line (optional)")
                maximumLength: 120
                onTextChanged: flier.sub = text
            }
            FlierField {
                objectName: "footer"
                label: I18n.t("Bottom line: shop name, phone… (optional)")
                maximumLength: 120
                onTextChanged: flier.footer = text
            }
            FlierField {
                objectName: "badge"
                label: I18n.t("Badge, e.g. 50% OFF")
                maximumLength: 24
                onTextChanged: flier.badge = text
            }

            ComboBox {
                id: decor
                objectName: "decor"
                visible: flier.decorations.length > 0
                Layout.fillWidth: true
                model: flier.decorations
                textRole: "label"
                valueRole: "key"
                Component.onCompleted: currentIndex = indexOfValue(flier.decor)
                onModelChanged: currentIndex = indexOfValue(flier.decor)
                onActivated: flier.decor = currentValue !== undefined ? currentValue : "none"
                // Drawn as the text fields above it, with its label on top.
                Material.theme: Theme.dark ? Material.Dark : Material.Light
                Material.foreground: Theme.onSurface
                Material.accent: Theme.primary
                font: Theme.bodyLarge
                leftPadding: 0
                topPadding: 20
                bottomPadding: 4
                contentItem: Text {
                    leftPadding: Theme.fieldPadding
                    text: decor.displayText
                    textFormat: Text.PlainText
                    font: decor.font
                    color: Theme.onSurface
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }
                background: HudFieldFrame {
                    implicitHeight: 52
                    label: I18n.t("Decoration")
                    floating: true
                    focused: decor.activeFocus
                }
            }

            Text {
                visible: flier.themes.length > 0
                text: I18n.t("Colour theme")
                textFormat: Text.PlainText
                font: Theme.titleSmall
                color: Theme.onSurface
            }
            Flow {
                objectName: "themes"
                visible: flier.themes.length > 0
                Layout.fillWidth: true
                spacing: 10
                Repeater {
                    model: flier.themes
                    delegate: ThemeCircle {
                        required property var modelData
                        themeKey: modelData.key
                        label: modelData.label
                        colors: modelData.colors
                        shown: flier.shownTheme === modelData.key
                        onTapped: flier.theme = modelData.key
                    }
                }
            }

            RowLayout {
                spacing: 12
                HudButton {
                    objectName: "photoButton"
                    kind: "outlined"
                    iconName: "image"
                    text: I18n.t("Background photo (optional)")
                    onClicked: flier.requestPhoto()
                }
                PickedThumb {
                    objectName: "photoThumb"
                    visible: flier.hasPhoto
                    size: 56
                    file: flier.photo
                    onRemove: flier.removePhoto()
                }
            }

            HudButton {
                id: make
                objectName: "makeButton"
                enabled: !flier.busy
                text: flier.busy ? I18n.t("Making…") : "✨ " + I18n.t("Make it")
                onClicked: flier.requestMake()
                HudSpinner {
                    anchors.verticalCenter: parent.verticalCenter
                    x: 8
                    width: 18
                    height: 18
                    running: flier.busy
                    visible: running
                }
            }

            Image {
                id: made
                objectName: "madePicture"
                visible: flier.made !== ""
                Layout.fillWidth: true
                Layout.preferredHeight: visible ? Math.min(420, width) : 0
                source: flier.made !== "" && api ? api.abs(flier.made) : ""
                fillMode: Image.PreserveAspectFit
                asynchronous: true
                HudIcon {
                    anchors.centerIn: parent
                    visible: made.status === Image.Error
                    name: "image"
                    size: 40
                    color: Theme.muted
                }
            }

            HudButton {
                objectName: "doneButton"
                visible: flier.made !== ""
                iconName: "check"
                text: I18n.t("Done")
                onClicked: Nav.close(page, flier.made)
            }
        }
    }
}
