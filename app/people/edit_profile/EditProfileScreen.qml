import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The profile editor. Pushed by one's own profile with {data: the loaded ProfileData}; closes
// with true after a successful save.
Page {
    id: page
    objectName: "editProfileScreen"
    property var data
    readonly property alias formState: form

    header: PageTopBar {
        page: page
        title: I18n.t("Edit profile")
        HudButton {
            objectName: "saveProfile"
            enabled: !form.busy
            text: I18n.t("Save")
            onClicked: form.requestSave()
        }
    }
    background: HudBackground {}

    EditProfileScreenState {
        id: form
        pelora: peloraState
        data: page.data
        onSaved: Nav.close(page, true)
    }

    component FieldLabel: Text {
        textFormat: Text.PlainText
        font: Theme.bodySmall
        color: Theme.muted
    }

    // One picture's column: the picked file's preview, then the button that picks one.
    component PictureColumn: Column {
        id: pictureColumn
        property string name
        property string icon
        property string label
        property bool picked
        property var file
        signal pickAsked()
        signal removeAsked()
        spacing: 8

        PickedThumb {
            objectName: pictureColumn.name + "Thumb"
            visible: pictureColumn.picked
            file: pictureColumn.file
            size: 84
            onRemove: pictureColumn.removeAsked()
        }
        HudButton {
            objectName: pictureColumn.name + "Pick"
            kind: "outlined"
            iconName: pictureColumn.icon
            text: pictureColumn.label
            onClicked: pictureColumn.pickAsked()
        }
    }

    Flickable {
        id: flick
        objectName: "editProfileList"
        anchors.fill: parent
        contentHeight: column.implicitHeight + 28
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(620, flick.width - 28)
            x: (flick.width - width) / 2
            y: 14
            spacing: 0

            Flow {
                Layout.fillWidth: true
                spacing: 10
                PictureColumn {
                    name: "avatar"
                    icon: "account_circle"
                    label: I18n.t("Profile picture")
                    picked: form.hasAvatar
                    file: form.avatarFile
                    onPickAsked: form.requestPick(false)
                    onRemoveAsked: form.clearAvatar()
                }
                PictureColumn {
                    name: "cover"
                    icon: "panorama"
                    label: I18n.t("Cover picture")
                    picked: form.hasCover
                    file: form.coverFile
                    onPickAsked: form.requestPick(true)
                    onRemoveAsked: form.clearCover()
                }
            }

            HudTextField {
                objectName: "displayField"
                Layout.topMargin: 14
                Layout.fillWidth: true
                label: I18n.t("Name shown")
                maximumLength: 80
                text: form.display
                onTextEdited: form.display = text
            }
            ScrollView {
                id: bioScroll
                Layout.topMargin: 10
                Layout.fillWidth: true
                // Two to four lines.
                Layout.preferredHeight: Math.max(bioField.topPadding + bioField.bottomPadding + 2 * bioMetrics.lineSpacing,
                                                 Math.min(bioField.implicitHeight, bioField.topPadding
                                                          + bioField.bottomPadding + 4 * bioMetrics.lineSpacing))
                FontMetrics { id: bioMetrics; font: bioField.font }
                TextArea {
                    id: bioField
                    objectName: "bioField"
                    wrapMode: TextEdit.Wrap
                    font: Theme.bodyLarge
                    color: Theme.onSurface
                    selectByMouse: true
                    selectionColor: Theme.primary
                    selectedTextColor: Theme.onPrimary
                    leftPadding: Theme.fieldPadding
                    rightPadding: Theme.fieldPadding
                    topPadding: 24
                    bottomPadding: 8
                    text: form.bio
                    // The state keeps at most 300 characters; a longer paste is cut back here.
                    onTextChanged: if (text !== form.bio) {
                        form.bio = text
                        if (text !== form.bio) {
                            const at = cursorPosition
                            text = form.bio
                            cursorPosition = Math.min(at, text.length)
                        }
                    }
                    background: HudFieldFrame {
                        label: I18n.t("About me (a line or two)")
                        focused: bioField.activeFocus
                        floating: bioField.activeFocus || bioField.text !== "" || bioField.preeditText !== ""
                    }
                }
            }
            HudTextField {
                objectName: "workField"
                Layout.topMargin: 10
                Layout.fillWidth: true
                label: I18n.t("Work")
                maximumLength: 160
                text: form.work
                onTextEdited: form.work = text
            }
            HudTextField {
                objectName: "educationField"
                Layout.topMargin: 10
                Layout.fillWidth: true
                label: I18n.t("Education")
                maximumLength: 160
                text: form.education
                onTextEdited: form.education = text
            }
            HudTextField {
                objectName: "cityField"
                Layout.topMargin: 10
                Layout.fillWidth: true
                label: I18n.t("Lives in")
                maximumLength: 100
                text: form.city
                onTextEdited: form.city = text
            }
            HudTextField {
                objectName: "hometownField"
                Layout.topMargin: 10
                Layout.fillWidth: true
                label: I18n.t("From")
                maximumLength: 100
                text: form.hometown
                onTextEdited: form.hometown = text
            }

            FieldLabel {
                Layout.topMargin: 10
                visible: form.hasMeta
                text: I18n.t("Relationship")
            }
            ComboBox {
                id: relationshipBox
                objectName: "relationshipBox"
                Material.background: Theme.fieldFill // the text fields' look
                Material.foreground: Theme.onSurface
                Layout.topMargin: 4
                Layout.fillWidth: true
                visible: form.hasMeta
                model: form.relationships
                textRole: "label"
                valueRole: "key"
                // After the list has been taken in, not before: a new list resets the choice.
                Binding on currentIndex {
                    value: relationshipBox.count > 0 ? relationshipBox.indexOfValue(form.relationship) : -1
                    delayed: true
                }
                onActivated: form.relationship = currentValue
            }

            DatePickRow {
                objectName: "birthdayField"
                Layout.topMargin: 14
                Layout.fillWidth: true
                label: I18n.t("Birthday")
                value: form.birthday
                last: Qt.formatDate(new Date(), "yyyy-MM-dd")
                onPicked: (date) => form.birthday = date
            }
            HudButton {
                objectName: "removeBirthday"
                Layout.alignment: Qt.AlignLeft
                visible: form.birthday !== ""
                kind: "text"
                text: I18n.t("Remove")
                onClicked: form.birthday = ""
            }

            FieldLabel {
                Layout.topMargin: 10
                visible: form.hasMeta
                text: I18n.t("Who sees my birthday")
            }
            ComboBox {
                id: birthdayShowBox
                objectName: "birthdayShowBox"
                Material.background: Theme.fieldFill // the text fields' look
                Material.foreground: Theme.onSurface
                Layout.topMargin: 4
                Layout.fillWidth: true
                visible: form.hasMeta
                model: form.birthdayShows
                textRole: "label"
                valueRole: "key"
                Binding on currentIndex {
                    value: birthdayShowBox.count > 0 ? birthdayShowBox.indexOfValue(form.birthdayShow) : -1
                    delayed: true
                }
                onActivated: form.birthdayShow = currentValue
            }

            FieldLabel {
                Layout.topMargin: 6
                Layout.bottomMargin: 40
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: I18n.t("Friends are reminded on your birthday unless it is hidden.")
            }
        }
    }
}
