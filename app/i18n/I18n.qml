pragma Singleton
import QtQml
import Pelora

// Translation for QML texts: text: I18n.t("Sign in").
// t() reads `lang`, so each binding that calls it depends on the language and re-translates
// the moment it changes.
QtObject {
    readonly property string lang: AppLang.lang

    function t(text: string): string {
        return AppLang.translate(lang, text)
    }
}
