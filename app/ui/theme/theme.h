// The application's one look: a dark-first head-up-display style.
// `buildHudTheme` gives every colour and text style for one brightness; `HudTheme`
// (QML singleton `Theme`) offers the current one to QML and animates the switch.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;
class QQuickWindow;

// Fixed colours screens use directly.
namespace palette {
inline constexpr QRgb accent = 0xFF2DD4BF;
inline constexpr QRgb secondary = 0xFFFFA63D;
inline constexpr QRgb alert = 0xFFFF4D6D;
} // namespace palette

// The colour `over` laid at `opacity` over the opaque colour `base`.
QColor hudOver(const QColor &base, const QColor &over, qreal opacity);
// `color` with its opacity replaced.
QColor hudAlpha(const QColor &color, qreal opacity);

// Every colour of one brightness: the scheme's tokens, then the component colours.
struct HudColors {
  QColor primary, onPrimary, secondary, surface, onSurface, muted, line, surfaceHighest;
  QColor pageBackground, barBackground, drawerBackground, fieldFill, chipBackground, snackBackground;
  // Tokens the seed scheme derives and the table leaves as they are.
  QColor primaryContainer, onPrimaryContainer, secondaryContainer, onSecondaryContainer;
  QColor tertiary, onTertiary, error, onError, errorContainer, onErrorContainer, disabled;
  // Component colours.
  QColor topBarBorder, cardColor, cardBorder, railIndicator, navBarIndicator, rowSelectedBackground;
  QColor outlinedBorder, segmentedSelected, segmentedBorder, dialogBorder, snackText, snackBorder;
  QColor switchTrackOn, switchThumbOff;
  // The painted page parts.
  QColor backgroundBottom, gridLine, panelTop, panelBottom, panelBorder;
};

// One text style of the type scale, or a component's own.
struct HudFont {
  qreal size;
  int weight;
  qreal spacing;
  QFont font() const;
};

// Makes the application's font fall back to a colour emoji font before the system's own
// fallback, which would pick an outline symbol font for emoji. Call once a QGuiApplication exists.
void useColourEmoji();

HudColors buildHudTheme(bool dark);
// Colours between two brightnesses, t = 0 gives `from`, 1 gives `to`.
HudColors blendHudColors(const HudColors &from, const HudColors &to, qreal t);

// A soft outer shadow, like a CSS box shadow without offset.
struct HudShadow {
  QColor color;
  qreal blur;
  qreal spread;
};
Q_DECLARE_METATYPE(HudShadow)

QList<HudShadow> neonGlow(const QColor &color, qreal strength = 1.0);
// Whether Qt's software renderer draws `window`: no coloured geometry and no shader effects there.
bool drawnBySoftware(const QQuickWindow *window);

// The panel's shadows: the glow when dark; in light, one faint shadow whatever the strength.
QList<HudShadow> hudPanelShadows(const QColor &primary, bool dark, qreal strength);

class HudTheme : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Theme)
  QML_SINGLETON

  Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
  // False under Qt's software renderer, which draws shader effects (the round picture masks)
  // as nothing: there pictures are shown unmasked rather than not at all.
  Q_PROPERTY(bool shaderEffects READ shaderEffects CONSTANT)
  // The opacity of what a layer holds. Qt's software renderer takes a layer with any opaque
  // piece inside (a divider, a photo) for an opaque picture, and its round corners and
  // translucent edges come out black: there nothing inside is quite opaque.
  Q_PROPERTY(qreal layerContentOpacity READ layerContentOpacity CONSTANT)

  Q_PROPERTY(QColor accent READ accent CONSTANT)
  Q_PROPERTY(QColor secondaryAccent READ secondaryAccent CONSTANT)
  Q_PROPERTY(QColor alert READ alert CONSTANT)

  Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
  Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY colorsChanged)
  Q_PROPERTY(QColor secondary READ secondary NOTIFY colorsChanged)
  Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
  Q_PROPERTY(QColor onSurface READ onSurface NOTIFY colorsChanged)
  Q_PROPERTY(QColor muted READ muted NOTIFY colorsChanged)
  Q_PROPERTY(QColor line READ line NOTIFY colorsChanged)
  Q_PROPERTY(QColor surfaceHighest READ surfaceHighest NOTIFY colorsChanged)
  Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY colorsChanged)
  Q_PROPERTY(QColor barBackground READ barBackground NOTIFY colorsChanged)
  Q_PROPERTY(QColor drawerBackground READ drawerBackground NOTIFY colorsChanged)
  Q_PROPERTY(QColor fieldFill READ fieldFill NOTIFY colorsChanged)
  Q_PROPERTY(QColor chipBackground READ chipBackground NOTIFY colorsChanged)
  Q_PROPERTY(QColor snackBackground READ snackBackground NOTIFY colorsChanged)
  Q_PROPERTY(QColor primaryContainer READ primaryContainer NOTIFY colorsChanged)
  Q_PROPERTY(QColor onPrimaryContainer READ onPrimaryContainer NOTIFY colorsChanged)
  Q_PROPERTY(QColor secondaryContainer READ secondaryContainer NOTIFY colorsChanged)
  Q_PROPERTY(QColor onSecondaryContainer READ onSecondaryContainer NOTIFY colorsChanged)
  Q_PROPERTY(QColor tertiary READ tertiary NOTIFY colorsChanged)
  Q_PROPERTY(QColor onTertiary READ onTertiary NOTIFY colorsChanged)
  Q_PROPERTY(QColor error READ error NOTIFY colorsChanged)
  Q_PROPERTY(QColor onError READ onError NOTIFY colorsChanged)
  Q_PROPERTY(QColor errorContainer READ errorContainer NOTIFY colorsChanged)
  Q_PROPERTY(QColor onErrorContainer READ onErrorContainer NOTIFY colorsChanged)
  Q_PROPERTY(QColor disabled READ disabled NOTIFY colorsChanged)
  Q_PROPERTY(QColor topBarBorder READ topBarBorder NOTIFY colorsChanged)
  Q_PROPERTY(QColor cardColor READ cardColor NOTIFY colorsChanged)
  Q_PROPERTY(QColor cardBorder READ cardBorder NOTIFY colorsChanged)
  Q_PROPERTY(QColor railIndicator READ railIndicator NOTIFY colorsChanged)
  Q_PROPERTY(QColor navBarIndicator READ navBarIndicator NOTIFY colorsChanged)
  Q_PROPERTY(QColor rowSelectedBackground READ rowSelectedBackground NOTIFY colorsChanged)
  Q_PROPERTY(QColor outlinedBorder READ outlinedBorder NOTIFY colorsChanged)
  Q_PROPERTY(QColor segmentedSelected READ segmentedSelected NOTIFY colorsChanged)
  Q_PROPERTY(QColor segmentedBorder READ segmentedBorder NOTIFY colorsChanged)
  Q_PROPERTY(QColor dialogBorder READ dialogBorder NOTIFY colorsChanged)
  Q_PROPERTY(QColor snackText READ snackText NOTIFY colorsChanged)
  Q_PROPERTY(QColor snackBorder READ snackBorder NOTIFY colorsChanged)
  Q_PROPERTY(QColor switchTrackOn READ switchTrackOn NOTIFY colorsChanged)
  Q_PROPERTY(QColor switchThumbOff READ switchThumbOff NOTIFY colorsChanged)
  Q_PROPERTY(QColor panelTop READ panelTop NOTIFY colorsChanged)
  Q_PROPERTY(QColor panelBottom READ panelBottom NOTIFY colorsChanged)
  Q_PROPERTY(QColor panelBorder READ panelBorder NOTIFY colorsChanged)

  // Type scale (body and display texts take onSurface, labelMedium takes muted).
  Q_PROPERTY(QFont displayLarge READ displayLarge CONSTANT)
  Q_PROPERTY(QFont displayMedium READ displayMedium CONSTANT)
  Q_PROPERTY(QFont displaySmall READ displaySmall CONSTANT)
  Q_PROPERTY(QFont headlineLarge READ headlineLarge CONSTANT)
  Q_PROPERTY(QFont headlineMedium READ headlineMedium CONSTANT)
  Q_PROPERTY(QFont headlineSmall READ headlineSmall CONSTANT)
  Q_PROPERTY(QFont titleLarge READ titleLarge CONSTANT)
  Q_PROPERTY(QFont titleMedium READ titleMedium CONSTANT)
  Q_PROPERTY(QFont titleSmall READ titleSmall CONSTANT)
  Q_PROPERTY(QFont bodyLarge READ bodyLarge CONSTANT)
  Q_PROPERTY(QFont bodyMedium READ bodyMedium CONSTANT)
  Q_PROPERTY(QFont bodySmall READ bodySmall CONSTANT)
  Q_PROPERTY(QFont labelLarge READ labelLarge CONSTANT)
  Q_PROPERTY(QFont labelMedium READ labelMedium CONSTANT)
  Q_PROPERTY(QFont labelSmall READ labelSmall CONSTANT)
  // Components' own text styles.
  Q_PROPERTY(QFont topBarTitle READ topBarTitle CONSTANT)
  Q_PROPERTY(QFont railLabelSelected READ railLabelSelected CONSTANT)
  Q_PROPERTY(QFont railLabel READ railLabel CONSTANT)
  Q_PROPERTY(QFont navBarLabelSelected READ navBarLabelSelected CONSTANT)
  Q_PROPERTY(QFont navBarLabel READ navBarLabel CONSTANT)
  Q_PROPERTY(QFont filledButtonLabel READ filledButtonLabel CONSTANT)
  Q_PROPERTY(QFont outlinedButtonLabel READ outlinedButtonLabel CONSTANT)

  // Shapes and spacing of the components.
  Q_PROPERTY(qreal cardRadius MEMBER cardRadius_ CONSTANT)
  Q_PROPERTY(qreal fieldRadius MEMBER fieldRadius_ CONSTANT)
  Q_PROPERTY(qreal fieldPadding MEMBER fieldPadding_ CONSTANT)
  Q_PROPERTY(qreal fieldFocusBorder MEMBER fieldFocusBorder_ CONSTANT)
  Q_PROPERTY(qreal buttonRadius MEMBER buttonRadius_ CONSTANT)
  Q_PROPERTY(qreal buttonPaddingH MEMBER buttonPaddingH_ CONSTANT)
  Q_PROPERTY(qreal buttonPaddingV MEMBER buttonPaddingV_ CONSTANT)
  Q_PROPERTY(qreal fabRadius MEMBER fabRadius_ CONSTANT)
  Q_PROPERTY(qreal chipRadius MEMBER chipRadius_ CONSTANT)
  Q_PROPERTY(qreal dialogRadius MEMBER dialogRadius_ CONSTANT)
  Q_PROPERTY(qreal sheetRadius MEMBER sheetRadius_ CONSTANT)
  Q_PROPERTY(qreal snackRadius MEMBER snackRadius_ CONSTANT)
  Q_PROPERTY(qreal menuRadius MEMBER menuRadius_ CONSTANT)
  Q_PROPERTY(qreal panelRadius MEMBER panelRadius_ CONSTANT)
  Q_PROPERTY(int animationMs MEMBER animationMs_ CONSTANT)
  // How far the popups' room ends above the window's bottom edge: the toolkit fits popups to the
  // window, while the page area they live in may end higher (banners below it).
  Q_PROPERTY(qreal popupBottomMargin READ popupBottomMargin NOTIFY popupBottomMarginChanged)

public:
  static HudTheme *instance();
  static HudTheme *create(QQmlEngine *, QJSEngine *);

  bool dark() const { return dark_; }
  void setDark(bool dark);
  qreal popupBottomMargin() const { return popupBottomMargin_; }
  void setPopupBottomMargin(qreal margin);
  const HudColors &colors() const { return colors_; }

  // Glow shadows as {color, blur, spread} objects for QML.
  // `color` at the given opacity, for QML.
  Q_INVOKABLE QColor alpha(const QColor &color, qreal opacity) const { return hudAlpha(color, opacity); }
  Q_INVOKABLE QVariantList neonGlow(const QColor &color, qreal strength = 1.0) const;
  // Arguments rather than the current theme, so a QML binding follows the theme.
  Q_INVOKABLE QVariantList panelShadows(bool dark, const QColor &primary, qreal strength) const;

  static QColor accent() { return QColor::fromRgba(palette::accent); }
  static bool shaderEffects();
  static qreal layerContentOpacity() { return shaderEffects() ? 1.0 : 0.999; }
  static QColor secondaryAccent() { return QColor::fromRgba(palette::secondary); }
  static QColor alert() { return QColor::fromRgba(palette::alert); }

  QColor primary() const { return colors_.primary; }
  QColor onPrimary() const { return colors_.onPrimary; }
  QColor secondary() const { return colors_.secondary; }
  QColor surface() const { return colors_.surface; }
  QColor onSurface() const { return colors_.onSurface; }
  QColor muted() const { return colors_.muted; }
  QColor line() const { return colors_.line; }
  QColor surfaceHighest() const { return colors_.surfaceHighest; }
  QColor pageBackground() const { return colors_.pageBackground; }
  QColor barBackground() const { return colors_.barBackground; }
  QColor drawerBackground() const { return colors_.drawerBackground; }
  QColor fieldFill() const { return colors_.fieldFill; }
  QColor chipBackground() const { return colors_.chipBackground; }
  QColor snackBackground() const { return colors_.snackBackground; }
  QColor primaryContainer() const { return colors_.primaryContainer; }
  QColor onPrimaryContainer() const { return colors_.onPrimaryContainer; }
  QColor secondaryContainer() const { return colors_.secondaryContainer; }
  QColor onSecondaryContainer() const { return colors_.onSecondaryContainer; }
  QColor tertiary() const { return colors_.tertiary; }
  QColor onTertiary() const { return colors_.onTertiary; }
  QColor error() const { return colors_.error; }
  QColor onError() const { return colors_.onError; }
  QColor errorContainer() const { return colors_.errorContainer; }
  QColor onErrorContainer() const { return colors_.onErrorContainer; }
  QColor disabled() const { return colors_.disabled; }
  QColor topBarBorder() const { return colors_.topBarBorder; }
  QColor cardColor() const { return colors_.cardColor; }
  QColor cardBorder() const { return colors_.cardBorder; }
  QColor railIndicator() const { return colors_.railIndicator; }
  QColor navBarIndicator() const { return colors_.navBarIndicator; }
  QColor rowSelectedBackground() const { return colors_.rowSelectedBackground; }
  QColor outlinedBorder() const { return colors_.outlinedBorder; }
  QColor segmentedSelected() const { return colors_.segmentedSelected; }
  QColor segmentedBorder() const { return colors_.segmentedBorder; }
  QColor dialogBorder() const { return colors_.dialogBorder; }
  QColor snackText() const { return colors_.snackText; }
  QColor snackBorder() const { return colors_.snackBorder; }
  QColor switchTrackOn() const { return colors_.switchTrackOn; }
  QColor switchThumbOff() const { return colors_.switchThumbOff; }
  QColor panelTop() const { return colors_.panelTop; }
  QColor panelBottom() const { return colors_.panelBottom; }
  QColor panelBorder() const { return colors_.panelBorder; }

  static QFont displayLarge();
  static QFont displayMedium();
  static QFont displaySmall();
  static QFont headlineLarge();
  static QFont headlineMedium();
  static QFont headlineSmall();
  static QFont titleLarge();
  static QFont titleMedium();
  static QFont titleSmall();
  static QFont bodyLarge();
  static QFont bodyMedium();
  static QFont bodySmall();
  static QFont labelLarge();
  static QFont labelMedium();
  static QFont labelSmall();
  static QFont topBarTitle();
  static QFont railLabelSelected();
  static QFont railLabel();
  static QFont navBarLabelSelected();
  static QFont navBarLabel();
  static QFont filledButtonLabel();
  static QFont outlinedButtonLabel();

signals:
  void darkChanged();
  void colorsChanged();
  void popupBottomMarginChanged();

private:
  explicit HudTheme(QObject *parent = nullptr);
  void setColors(const HudColors &colors);

  bool dark_ = true;
  HudColors colors_;
  HudColors from_;
  QVariantAnimation animation_;

  qreal cardRadius_ = 16, fieldRadius_ = 12, fieldPadding_ = 12, fieldFocusBorder_ = 1.6;
  qreal buttonRadius_ = 12, buttonPaddingH_ = 18, buttonPaddingV_ = 14, fabRadius_ = 16, chipRadius_ = 20;
  qreal dialogRadius_ = 18, sheetRadius_ = 22, snackRadius_ = 12, menuRadius_ = 12, panelRadius_ = 16;
  qreal popupBottomMargin_ = 0;
  int animationMs_ = 200;
};
