/*
 * Builds the colour table for dark or light, and fades the shared theme object from one to the
 * other. buildHudTheme sets the fixed colours first, then derives the scheme's tones from the
 * accent's hue, then the component colours from both the accent and the fixed ones, so that order
 * matters. A switch of brightness keeps the colours now shown as the start, and each animation
 * step blends them with the new table and announces the result through one signal. Fonts are made
 * on request from size, weight and spacing.
 */
#include "theme.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QJSEngine>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Tonal palettes of the seed: colours of one hue and chroma (CIE LCh, D65) at a given
// lightness, with the chroma reduced until the colour fits sRGB.
struct Lch {
  double l, c, h;
};

double toLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double fromLinear(double v) { return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055; }
constexpr double whiteX = 0.95047, whiteZ = 1.08883;

// CIE Lab's curve: a cube root, with a straight line near black where the root would be too steep.
// labFInv undoes it with the same threshold on the cubed value.
double labF(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; }
double labFInv(double f) { return f * f * f > 216.0 / 24389 ? f * f * f : (116 * f - 16) / (24389.0 / 27); }

// Goes from sRGB through linear light and XYZ to Lab, then to polar form. The hue is in radians,
// as fromLch expects; alpha is dropped. Greys come out with a chroma near 0, where the hue means
// little.
Lch toLch(const QColor &color) {
  const double r = toLinear(color.redF()), g = toLinear(color.greenF()), b = toLinear(color.blueF());
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / whiteX;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / whiteZ;
  const double l = 116 * labF(y) - 16, a = 500 * (labF(x) - labF(y)), bb = 200 * (labF(y) - labF(z));
  return {l, std::hypot(a, bb), std::atan2(bb, a)};
}

// Fills `rgb` even when the colour does not fit, with each channel clamped, and returns whether it
// fitted. The 1e-4 of slack keeps rounding in the matrices from rejecting colours on the very
// edge, such as white.
bool fromLch(const Lch &lch, std::array<double, 3> &rgb) {
  const double fy = (lch.l + 16) / 116;
  const double fx = fy + lch.c * std::cos(lch.h) / 500, fz = fy - lch.c * std::sin(lch.h) / 200;
  const double x = labFInv(fx) * whiteX, y = labFInv(fy), z = labFInv(fz) * whiteZ;
  const std::array<double, 3> linear{3.2406 * x - 1.5372 * y - 0.4986 * z, -0.9689 * x + 1.8758 * y + 0.0415 * z,
                                     0.0557 * x - 0.2040 * y + 1.0570 * z};
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    inside = inside && linear[i] >= -1e-4 && linear[i] <= 1 + 1e-4;
    rgb[i] = std::clamp(fromLinear(std::clamp(linear[i], 0.0, 1.0)), 0.0, 1.0);
  }
  return inside;
}

// Takes only the hue from `key`; its lightness and chroma are ignored. If the wanted chroma does
// not fit, a bisection looks for the largest that does: `low` fits and `high` does not. After 24
// halvings a range of 84 is down to about 0.000005. At lightness 100 next to no chroma fits, so
// the result is practically white.
QColor tone(const Lch &key, double chroma, double lightness) {
  std::array<double, 3> rgb{};
  double low = 0, high = chroma;
  if (!fromLch({lightness, high, key.h}, rgb)) {
    for (int i = 0; i < 24; ++i) {
      const double mid = (low + high) / 2;
      (fromLch({lightness, mid, key.h}, rgb) ? low : high) = mid;
    }
    // `rgb` still holds the last chroma tried, which may not have fitted, so the colour is worked
    // out again from `low`.
    fromLch({lightness, low, key.h}, rgb);
  }
  return QColor::fromRgbF(float(rgb[0]), float(rgb[1]), float(rgb[2]));
}

struct SeedScheme {
  Lch primary, tertiary, error;
  double primaryChroma;
};

SeedScheme seedScheme() {
  const Lch seed = toLch(QColor::fromRgba(palette::accent));
  const Lch error = toLch(QColor(0xB3, 0x26, 0x1E));
  // A sixth of a turn from the seed. The sum may pass pi, which does no harm because the hue is
  // only used through sine and cosine.
  const Lch tertiary{seed.l, seed.c, seed.h + M_PI / 3};
  // The floor of 48 keeps the primary containers coloured even if the accent is changed to a dull
  // one.
  return {seed, tertiary, error, std::max(seed.c, 48.0)};
}

QColor rgb(QRgb value) { return QColor::fromRgba(value); }

// Needs c.onSurface already set, for the disabled colour. Each container and the text on it take
// tones far apart, 30 with 90 when dark and 90 with 10 when light, which is what keeps the text
// readable.
void fillSchemeExtras(HudColors &c, bool dark) {
  const SeedScheme s = seedScheme();
  const auto pick = [dark](double darkTone, double lightTone) { return dark ? darkTone : lightTone; };
  c.primaryContainer = tone(s.primary, s.primaryChroma, pick(30, 90));
  c.onPrimaryContainer = tone(s.primary, s.primaryChroma, pick(90, 10));
  c.secondaryContainer = tone(s.primary, 16, pick(30, 90));
  c.onSecondaryContainer = tone(s.primary, 16, pick(90, 10));
  c.tertiary = tone(s.tertiary, 24, pick(80, 40));
  c.onTertiary = tone(s.tertiary, 24, pick(20, 100));
  c.error = tone(s.error, 84, pick(80, 40));
  c.onError = tone(s.error, 84, pick(20, 100));
  c.errorContainer = tone(s.error, 84, pick(30, 90));
  c.onErrorContainer = tone(s.error, 84, pick(90, 10));
  c.disabled = hudAlpha(c.onSurface, 0.38);
}

// Reads primary, surface, muted and pageBackground, so those must be set before. primaryAt gives
// see-through tints that depend on what lies beneath, while hudOver mixes the tint in and keeps
// the base's opacity.
void fillComponents(HudColors &c, bool dark) {
  const auto primaryAt = [&c](qreal opacity) { return hudAlpha(c.primary, opacity); };
  c.topBarBorder = primaryAt(0.35);
  c.cardColor = dark ? hudAlpha(c.surface, 0.92) : c.surface;
  c.cardBorder = primaryAt(dark ? 0.30 : 0.22);
  c.railIndicator = primaryAt(0.18);
  c.navBarIndicator = primaryAt(0.20);
  c.rowSelectedBackground = primaryAt(0.10);
  c.outlinedBorder = primaryAt(0.60);
  c.segmentedSelected = primaryAt(0.18);
  c.segmentedBorder = primaryAt(0.50);
  c.dialogBorder = primaryAt(0.35);
  // The same in both brightnesses, because snackBackground is dark in both.
  c.snackText = rgb(0xFFE7ECFA);
  c.snackBorder = primaryAt(0.50);
  c.switchTrackOn = primaryAt(0.35);
  c.switchThumbOff = c.muted;
  c.backgroundBottom = hudOver(c.pageBackground, c.primary, dark ? 0.05 : 0.04);
  c.gridLine = dark ? hudAlpha(Qt::white, 0.035) : primaryAt(0.05);
  c.panelTop = hudOver(c.surface, c.primary, dark ? 0.10 : 0.06);
  c.panelBottom = dark ? hudAlpha(c.surface, 0.92) : c.surface;
  c.panelBorder = primaryAt(dark ? 0.38 : 0.30);
}

// Blends alpha like the other channels, on colours that are not premultiplied: from 0.2 to 0.6 at
// t = 0.25 gives 0.3.
QColor mix(const QColor &a, const QColor &b, qreal t) {
  const auto lerp = [t](float x, float y) { return float(x + (y - x) * t); };
  return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                          lerp(a.alphaF(), b.alphaF()));
}

// Every colour member, so blending stays in step with the struct.
constexpr std::array colorMembers{
    &HudColors::primary, &HudColors::onPrimary, &HudColors::secondary, &HudColors::surface,
    &HudColors::onSurface, &HudColors::muted, &HudColors::line, &HudColors::surfaceHighest,
    &HudColors::pageBackground, &HudColors::barBackground, &HudColors::drawerBackground, &HudColors::fieldFill,
    &HudColors::chipBackground, &HudColors::snackBackground, &HudColors::primaryContainer,
    &HudColors::onPrimaryContainer, &HudColors::secondaryContainer, &HudColors::onSecondaryContainer,
    &HudColors::tertiary, &HudColors::onTertiary, &HudColors::error, &HudColors::onError,
    &HudColors::errorContainer, &HudColors::onErrorContainer, &HudColors::disabled, &HudColors::topBarBorder,
    &HudColors::cardColor, &HudColors::cardBorder, &HudColors::railIndicator, &HudColors::navBarIndicator,
    &HudColors::rowSelectedBackground, &HudColors::outlinedBorder, &HudColors::segmentedSelected,
    &HudColors::segmentedBorder, &HudColors::dialogBorder, &HudColors::snackText, &HudColors::snackBorder,
    &HudColors::switchTrackOn, &HudColors::switchThumbOff, &HudColors::backgroundBottom, &HudColors::gridLine,
    &HudColors::panelTop, &HudColors::panelBottom, &HudColors::panelBorder};
// Works because the struct holds nothing but QColor members; one added without a line above stops
// the build instead of being left out of the fade.
static_assert(sizeof(HudColors) == colorMembers.size() * sizeof(QColor), "a colour is missing from the list");

QVariantList toVariant(const QList<HudShadow> &shadows) {
  QVariantList list;
  for (const auto &s : shadows)
    list.append(QVariantMap{{"color", s.color}, {"blur", s.blur}, {"spread", s.spread}});
  return list;
}

} // namespace

QColor hudAlpha(const QColor &color, qreal opacity) {
  QColor c = color;
  c.setAlphaF(float(opacity));
  return c;
}

// The opacity of `over` itself plays no part. The accent (45, 212, 191) under black at 0.45 keeps
// 55 percent of each channel, about (25, 117, 105), which is the light theme's primary.
QColor hudOver(const QColor &base, const QColor &over, qreal opacity) {
  QColor c = mix(base, over, opacity);
  c.setAlphaF(base.alphaF());
  return c;
}

bool drawnBySoftware(const QQuickWindow *window) {
  // Without a window the answer is false, so an item not yet in a window has to ask again later.
  return window && window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

bool HudTheme::shaderEffects() { return QQuickWindow::sceneGraphBackend() != QLatin1String("software"); }

void useColourEmoji() {
  QFont font = QGuiApplication::font();
  // The real family, not an alias such as "Sans Serif": with an alias first, spaces and digits
  // would come from the emoji font. Only the families the system has are used.
  font.setFamilies({QFontInfo(font).family(), QStringLiteral("Noto Color Emoji"), QStringLiteral("Segoe UI Emoji")});
  QGuiApplication::setFont(font);
}

QFont HudFont::font() const {
  QFont f;
  f.setPixelSize(int(std::lround(size)));
  // The later size call wins in QFont, so this replaces the rounded pixel size: 10.5 becomes 7.875
  // points instead of 11 pixels.
  if (std::abs(size - std::round(size)) > 1e-9)
    f.setPointSizeF(size * 0.75); // fractional pixel sizes: points at 96 dpi
  f.setWeight(QFont::Weight(weight));
  f.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
  f.setCapitalization(QFont::MixedCase); // the style's buttons would shout otherwise
  return f;
}

HudColors buildHudTheme(bool dark) {
  HudColors c;
  const QColor accent = rgb(palette::accent);
  c.primary = dark ? accent : hudOver(accent, Qt::black, 0.45);
  c.onPrimary = dark ? rgb(0xFF04070D) : QColor(Qt::white);
  c.secondary = rgb(palette::secondary);
  c.surface = dark ? rgb(0xFF0E1424) : QColor(Qt::white);
  c.onSurface = dark ? rgb(0xFFE7ECFA) : rgb(0xFF0B1020);
  c.muted = dark ? rgb(0xFF93A0BE) : rgb(0xFF55607A);
  c.line = dark ? rgb(0xFF26324D) : rgb(0xFFD5DBEA);
  c.surfaceHighest = dark ? rgb(0xFF172036) : rgb(0xFFE9EDF7);
  c.pageBackground = dark ? rgb(0xFF070A12) : rgb(0xFFF3F5FB);
  c.barBackground = dark ? rgb(0xFF090D18) : QColor(Qt::white);
  c.drawerBackground = dark ? rgb(0xFF0A0F1C) : QColor(Qt::white);
  c.fieldFill = dark ? rgb(0xFF111A2E) : rgb(0xFFF6F8FD);
  c.chipBackground = dark ? rgb(0xFF111A2E) : rgb(0xFFF1F4FB);
  c.snackBackground = dark ? rgb(0xFF111A2E) : rgb(0xFF1A2236);
  fillSchemeExtras(c, dark);
  fillComponents(c, dark);
  return c;
}

HudColors blendHudColors(const HudColors &from, const HudColors &to, qreal t) {
  HudColors out;
  for (auto member : colorMembers)
    out.*member = mix(from.*member, to.*member, t);
  return out;
}

// Strength scales opacity and blur but not spread: at 0.5 the inner shadow has opacity 0.14 and
// blur 9, still with spread -2.
QList<HudShadow> neonGlow(const QColor &color, qreal strength) {
  return {{hudAlpha(color, 0.28 * strength), 18 * strength, -2},
          {hudAlpha(color, 0.12 * strength), 36 * strength, -4}};
}

QList<HudShadow> hudPanelShadows(const QColor &primary, bool dark, qreal strength) {
  if (dark)
    return neonGlow(primary, strength);
  return {{hudAlpha(primary, 0.10), 14, 0}};
}

HudTheme::HudTheme(QObject *parent) : QObject(parent), colors_(buildHudTheme(true)) {
  animation_.setDuration(animationMs_);
  animation_.setStartValue(0.0);
  animation_.setEndValue(1.0);
  connect(&animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
    // The target is built from dark_ at each step, so it is the brightness last asked for. from_
    // is empty until setDark fills it, which must happen before the animation starts.
    setColors(blendHudColors(from_, buildHudTheme(dark_), value.toReal()));
  });
}

HudTheme *HudTheme::instance() {
  // Never deleted, so C++ and QML share one object for the life of the process.
  static HudTheme *theme = new HudTheme;
  return theme;
}

HudTheme *HudTheme::create(QQmlEngine *, QJSEngine *) {
  HudTheme *theme = instance();
  // Without this the QML engine would own the singleton and delete it on shutdown, while
  // instance() still hands it out.
  QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
  return theme;
}

void HudTheme::setDark(bool dark) {
  if (dark == dark_)
    return;
  dark_ = dark;
  // Starts from the colours on screen, not from the other table, so a switch reversed halfway
  // fades back without a jump.
  from_ = colors_;
  emit darkChanged();
  // start() does nothing on a running animation, so it is stopped first to begin again at 0 with
  // the full duration.
  animation_.stop();
  animation_.start();
}

void HudTheme::setPopupBottomMargin(qreal margin) {
  // qFuzzyCompare is relative and of little use near 0, the usual margin here; adding 1 to both
  // sides makes tiny differences count as equal.
  if (qFuzzyCompare(margin + 1, popupBottomMargin_ + 1))
    return;
  popupBottomMargin_ = margin;
  emit popupBottomMarginChanged();
}

// One signal serves all the animated colour properties, so each step of a fade makes QML read
// again every one it has bound.
void HudTheme::setColors(const HudColors &colors) {
  colors_ = colors;
  emit colorsChanged();
}

QVariantList HudTheme::neonGlow(const QColor &color, qreal strength) const {
  // The `::` is needed because the member of the same name hides the free function.
  return toVariant(::neonGlow(color, strength));
}

QVariantList HudTheme::panelShadows(bool dark, const QColor &primary, qreal strength) const {
  return toVariant(hudPanelShadows(primary, dark, strength));
}

// Material's third-generation type scale with this theme's changes.
QFont HudTheme::displayLarge() { return HudFont{57, 400, -0.25}.font(); }
QFont HudTheme::displayMedium() { return HudFont{45, 400, 0}.font(); }
QFont HudTheme::displaySmall() { return HudFont{36, 400, 0}.font(); }
QFont HudTheme::headlineLarge() { return HudFont{32, 400, 0}.font(); }
QFont HudTheme::headlineMedium() { return HudFont{28, 400, 0}.font(); }
QFont HudTheme::headlineSmall() { return HudFont{24, 400, 0}.font(); }
QFont HudTheme::titleLarge() { return HudFont{22, 800, 0.6}.font(); }
QFont HudTheme::titleMedium() { return HudFont{16, 700, 0.4}.font(); }
QFont HudTheme::titleSmall() { return HudFont{14, 500, 0.1}.font(); }
QFont HudTheme::bodyLarge() { return HudFont{16, 400, 0.5}.font(); }
QFont HudTheme::bodyMedium() { return HudFont{14, 400, 0.25}.font(); }
QFont HudTheme::bodySmall() { return HudFont{12, 400, 0.4}.font(); }
QFont HudTheme::labelLarge() { return HudFont{14, 500, 0.1}.font(); }
QFont HudTheme::labelMedium() { return HudFont{12, 700, 1.1}.font(); }
QFont HudTheme::labelSmall() { return HudFont{11, 500, 0.5}.font(); }
QFont HudTheme::topBarTitle() { return HudFont{19, 800, 1.2}.font(); }
QFont HudTheme::railLabelSelected() { return HudFont{11, 800, 0.6}.font(); }
QFont HudTheme::railLabel() { return HudFont{11, 500, 0.4}.font(); }
// The size is not whole, so these two go through the points branch of HudFont::font.
QFont HudTheme::navBarLabelSelected() { return HudFont{10.5, 800, 0}.font(); }
QFont HudTheme::navBarLabel() { return HudFont{10.5, 500, 0}.font(); }
QFont HudTheme::filledButtonLabel() { return HudFont{14, 800, 1.0}.font(); }
QFont HudTheme::outlinedButtonLabel() { return HudFont{14, 700, 0.6}.font(); }
