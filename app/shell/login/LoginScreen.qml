import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// Sign-in: user name and password, then the two-step code when the server asks.
Page {
    id: screen

    // True when pushed over another page; it then closes itself after signing in.
    property bool closable: false
    signal closed(bool result)

    // The shared session offered by the root.
    property var appSession: session
    readonly property alias formState: loginState

    LoginScreenState {
        id: loginState
        session: screen.appSession
        onSignedIn: if (screen.closable) screen.closed(true)
        onSecondStepChanged: if (secondStep) codeField.forceActiveFocus()
    }

    header: HudTopBar {
        objectName: "topBar"
        title: I18n.t("Sign in")
        leading: HudIconButton {
            objectName: "back"
            visible: screen.closable
            iconName: "arrow_back"
            ToolTip.text: I18n.t("Back")
            onClicked: screen.closed(false)
        }
    }

    background: HudBackground {}

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, panel.height + 40)
        clip: true
        ScrollBar.vertical: ScrollBar {}

        HudPanel {
            id: panel
            objectName: "panel"
            strength: 0.8
            width: Math.min(420, scroller.width - 40)
            x: (scroller.width - width) / 2
            y: Math.max(20, (scroller.height - height) / 2)
            height: column.implicitHeight + 44

            ColumnLayout {
                id: column
                x: 22
                y: 22
                width: panel.width - 44
                spacing: 0

                Item {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 46
                    implicitHeight: 46
                    Text {
                        id: stepIcon
                        anchors.fill: parent
                        font.family: "Material Icons"
                        font.pixelSize: 46
                        color: Theme.accent
                        text: loginState.secondStep ? "verified_user" : "groups"
                        visible: false
                    }
                    HudTextGlow {
                        anchors.fill: stepIcon
                        anchors.margins: -radius
                        text: stepIcon.text
                        font: stepIcon.font
                        radius: 18
                        color: Qt.rgba(Theme.accent.r, Theme.accent.g, Theme.accent.b, 0.7)
                    }
                    Text {
                        anchors.fill: parent
                        font: stepIcon.font
                        color: stepIcon.color
                        text: stepIcon.text
                    }
                }

                Label {
                    Layout.topMargin: 14
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font: Theme.titleLarge
                    color: Theme.onSurface
                    text: loginState.secondStep ? I18n.t("Two-step verification") : I18n.t("Sign in to VELUNA Pelora")
                }

                Label {
                    Layout.topMargin: 6
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font: Theme.bodySmall
                    color: Theme.muted
                    text: loginState.secondStep
                          ? I18n.t("Enter the 6-digit code from your authenticator app, or a backup code.")
                          : I18n.t("Use your VELUNA account — the same username and password as the website.")
                }

                HudField {
                    id: codeField
                    objectName: "codeField"
                    visible: loginState.secondStep
                    Layout.topMargin: 18
                    Layout.fillWidth: true
                    label: I18n.t("Code")
                    icon: "pin"
                    inputMethodHints: Qt.ImhDigitsOnly
                    text: loginState.code
                    onTextEdited: loginState.code = text
                    onAccepted: loginState.submit()
                }

                HudField {
                    id: userField
                    objectName: "userField"
                    visible: !loginState.secondStep
                    Layout.topMargin: 18
                    Layout.fillWidth: true
                    label: I18n.t("Username")
                    icon: "person"
                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                    text: loginState.username
                    onTextEdited: loginState.username = text
                    onAccepted: passwordField.forceActiveFocus()
                }

                HudField {
                    id: passwordField
                    objectName: "passwordField"
                    visible: !loginState.secondStep
                    Layout.topMargin: 12
                    Layout.fillWidth: true
                    label: I18n.t("Password")
                    icon: "lock"
                    echoMode: loginState.obscure ? TextInput.Password : TextInput.Normal
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                    text: loginState.password
                    onTextEdited: loginState.password = text
                    onAccepted: loginState.submit()
                    trailing: ToolButton {
                        objectName: "eyeButton"
                        focusPolicy: Qt.NoFocus
                        contentItem: HudIcon {
                            name: loginState.obscure ? "visibility" : "visibility_off"
                            size: 20
                            color: Theme.muted
                        }
                        onClicked: loginState.obscure = !loginState.obscure
                    }
                }

                Label {
                    objectName: "errorText"
                    visible: loginState.error.length > 0
                    Layout.topMargin: 12
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    color: Theme.alert
                    font.weight: 600
                    text: loginState.error
                }

                HudButton {
                    objectName: "submitButton"
                    Layout.topMargin: 18
                    Layout.fillWidth: true
                    enabled: !loginState.busy
                    text: loginState.busy ? "" : loginState.secondStep ? I18n.t("Verify") : I18n.t("Sign in")
                    onClicked: loginState.submit()
                    HudSpinner {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        padding: 0
                        visible: loginState.busy
                        running: visible
                    }
                }

                Label {
                    Layout.topMargin: 14
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font: Theme.bodySmall
                    color: Theme.muted
                    text: I18n.t("Forgot your password? Reset it on the website.")
                }
            }
        }
    }
}
