/*
 * Keeps the fab panel's dialog choices as typed text and turns them into three things: entries in
 * a settings store and back, FabSettings for the panel, and a refusal in the command line's
 * wording. One table of length fields drives all three. For each field it gives the store key, the
 * unit, the name used in messages, when the panel uses the field and the command-line input it
 * stands for. Settings and RoutedGap parse each field in use through Used, which throws Error on a
 * bad one. Refusal catches that Error and returns its text.
 */
#include "ui/FabChoices.h"

#include <QSettings>
#include <algorithm>
#include <array>

#include "base/Errors.h"
#include "panel/fab/FabChecks.h"
#include "panel/fab/FabSettingsCheck.h"
#include "ui/TextCodec.h"
#include "ui/TypedLength.h"

namespace zb::ui {

namespace {

// A length field: where it is stored, its unit, its name in a message, when the panel uses it at
// all, and the command line's setting it gives (the routed gap is two options).
struct LengthField {
    const char* Key;
    QString TFabChoices::*Text;
    bool Millimetres;
    const char* Name;
    // Says whether the current choices use the field. Fields not in use are neither checked nor
    // counted as given.
    bool (*InUse)(const TFabChoices&);
    // Nullopt means the field has no command-line input of its own. The mouse bites' drill and
    // pitch share one input, and so do the fiducials' copper and opening.
    std::optional<FabInput> Input;
};

bool Tabbed(const TFabChoices& c) {
    return c.Cuts == CutKind::Tabs;
}

bool Bitten(const TFabChoices& c) {
    return Tabbed(c) && c.Bites;
}

// Where fields share an input, GivenChoices joins them in table order, so the drill comes before
// the pitch in "24 mil at 1 mm".
const std::array<LengthField, 13> LengthFields{{
    {"FrameWidthMm", &TFabChoices::FrameWidthMm, true, "frame width",
     [](const TFabChoices& c) { return c.Frame != FrameKind::None; }, FabInput::FrameWidth},
    {"GapMm", &TFabChoices::GapMm, true, "routed gap", Tabbed, std::nullopt},
    {"TabWidthMm", &TFabChoices::TabWidthMm, true, "tab width", Tabbed, FabInput::TabWidth},
    {"TabClearanceMm", &TFabChoices::TabClearanceMm, true, "tab clearance", Tabbed,
     FabInput::TabClearance},
    {"BiteDrillMils", &TFabChoices::BiteDrillMils, false, "mouse bites' drill", Bitten,
     FabInput::MouseBites},
    {"BitePitchMm", &TFabChoices::BitePitchMm, true, "mouse bites' pitch", Bitten,
     FabInput::MouseBites},
    {"BiteInsetMm", &TFabChoices::BiteInsetMm, true, "mouse bites' inset", Bitten,
     FabInput::BiteInset},
    {"ScoreWidthMm", &TFabChoices::ScoreWidthMm, true, "score width",
     [](const TFabChoices& c) { return c.Cuts == CutKind::VScore; }, FabInput::ScoreWidth},
    {"ToolingDrillMils", &TFabChoices::ToolingDrillMils, false, "tooling holes' drill",
     [](const TFabChoices& c) { return c.ToolingHoles; }, FabInput::ToolingHoles},
    {"FiducialCopperMm", &TFabChoices::FiducialCopperMm, true, "fiducials' copper",
     [](const TFabChoices& c) { return c.Fiducials; }, FabInput::Fiducials},
    {"FiducialOpeningMm", &TFabChoices::FiducialOpeningMm, true, "fiducials' opening",
     [](const TFabChoices& c) { return c.Fiducials; }, FabInput::Fiducials},
    {"ToolingOffsetMm", &TFabChoices::ToolingOffsetMm, true, "tooling holes' offset",
     [](const TFabChoices& c) { return c.ToolingHoles && c.Frame != FrameKind::None; },
     FabInput::ToolingOffset},
    {"FiducialOffsetMm", &TFabChoices::FiducialOffsetMm, true, "fiducials' offset",
     [](const TFabChoices& c) { return c.Fiducials && c.Frame != FrameKind::None; },
     FabInput::FiducialOffset},
}};

QString Key(const char* name) {
    // For example, "Frame" becomes "Panel/Fab/Frame".
    return QStringLiteral("Panel/Fab/") + QLatin1String(name);
}

const LengthField& FieldOf(QString TFabChoices::*text) {
    // Every caller passes a member that appears in the table, and the search depends on finding
    // it.
    return *std::find_if(LengthFields.begin(), LengthFields.end(),
                         [text](const LengthField& field) { return field.Text == text; });
}

// A length the panel uses; one that is not a number above zero stops the run, named.
Length Used(const TFabChoices& choices, QString TFabChoices::*text) {
    const LengthField& field = FieldOf(text);
    // SideUnits parses the text in the field's own unit and gives a value only for a number above
    // zero.
    if (const auto units = SideUnits(choices.*text, field.Millimetres))
        return *units;
    throw Error("The fab panel's " + std::string(field.Name) + " \"" + ToBytes(choices.*text) +
                "\" is not a number above zero");
}

// "200 mm", "24 mil": a field's text as typed, with its unit.
std::string Typed(const TFabChoices& choices, QString TFabChoices::*text) {
    // The text is trimmed, so " 200 " reads "200 mm".
    return ToBytes((choices.*text).trimmed()) + (FieldOf(text).Millimetres ? " mm" : " mil");
}

// The window's fields for the command line's settings: the fields in use count as given, a pair
// of them shown as "24 mil at 1 mm" or "1 mm in 2 mm".
FabGiven GivenChoices(const TFabChoices& c, Length margin) {
    FabGiven given;
    given.Wording = FabWording::Window;
    // The lambda holds its own copy of the choices, so the returned FabGiven does not refer back
    // to c.
    given.Shown = [c](FabInput input) {
        if (input == FabInput::Label)
            return "'" + ToBytes(c.Label.trimmed()) + "'";
        std::string shown;
        for (const LengthField& field : LengthFields) {
            if (field.Input != input)
                continue;
            if (!shown.empty())
                shown += input == FabInput::MouseBites ? " at " : " in ";
            shown += Typed(c, field.Text);
        }
        return shown;
    };
    given.Named = given.Shown;
    given.Given = [c, margin](FabInput input) {
        if (input == FabInput::Label)
            return !c.Label.trimmed().isEmpty();
        // A margin of 0 counts as none, as the header states.
        if (input == FabInput::Margin)
            return margin != 0;
        // Any field in use with this input marks it as given. For example, ToolingHoles makes the
        // tooling-hole drill given.
        return std::any_of(LengthFields.begin(), LengthFields.end(),
                           [&](const LengthField& f) { return f.Input == input && f.InUse(c); });
    };
    return given;
}

}  // namespace

TFabChoices TFabChoices::Load(const QSettings& store) {
    TFabChoices c;
    c.On = store.value(Key("On"), false).toBool();
    // A missing or unknown name falls back to the struct's defaults, a full frame and tabs.
    c.Frame =
        FrameNamed(store.value(Key("Frame")).toString().toStdString()).value_or(FrameKind::Full);
    c.Cuts = CutNamed(store.value(Key("Cuts")).toString().toStdString()).value_or(CutKind::Tabs);
    for (const LengthField& field : LengthFields) {
        const QString text = store.value(Key(field.Key)).toString();
        // A stored length that does not parse, an empty one included, leaves the default text in
        // place.
        if (SideUnits(text, field.Millimetres))
            c.*field.Text = text;
    }
    c.Bites = store.value(Key("MouseBites"), true).toBool();
    c.ToolingHoles = store.value(Key("ToolingHoles"), true).toBool();
    c.Fiducials = store.value(Key("Fiducials"), true).toBool();
    c.Label = store.value(Key("Label")).toString();
    return c;
}

void TFabChoices::Save(QSettings& store) const {
    store.setValue(Key("On"), On);
    store.setValue(Key("Frame"), QString::fromLatin1(FrameName(Frame)));
    store.setValue(Key("Cuts"), QString::fromLatin1(CutName(Cuts)));
    for (const LengthField& field : LengthFields)
        store.setValue(Key(field.Key), this->*field.Text);
    store.setValue(Key("MouseBites"), Bites);
    store.setValue(Key("ToolingHoles"), ToolingHoles);
    store.setValue(Key("Fiducials"), Fiducials);
    store.setValue(Key("Label"), Label);
}

bool TFabChoices::Valid() const {
    return !On || std::all_of(LengthFields.begin(), LengthFields.end(), [this](const auto& f) {
        return !f.InUse(*this) || SideUnits(this->*f.Text, f.Millimetres).has_value();
    });
}

std::optional<FabSettings> TFabChoices::Settings() const {
    if (!On)
        return std::nullopt;
    FabSettings fab;
    fab.Frame = Frame;
    // Without a frame its width means nothing; the default stands in for whatever is typed.
    if (Frame != FrameKind::None)
        fab.FrameWidth = Used(*this, &TFabChoices::FrameWidthMm);
    fab.Cuts = Cuts;
    // Scored boards keep the tabs' defaults, as the command line does, whatever is typed for them.
    if (Cuts == CutKind::Tabs) {
        fab.TabWidth = Used(*this, &TFabChoices::TabWidthMm);
        fab.TabClearance = Used(*this, &TFabChoices::TabClearanceMm);
        // Cleared first, so unchecked bites leave none rather than whatever FabSettings starts
        // with.
        fab.Bites.reset();
        if (Bites)
            fab.Bites = MouseBites{Used(*this, &TFabChoices::BiteDrillMils),
                                   Used(*this, &TFabChoices::BitePitchMm)};
        if (Bites)
            fab.BiteInset = Used(*this, &TFabChoices::BiteInsetMm);
    } else {
        fab.ScoreWidth = Used(*this, &TFabChoices::ScoreWidthMm);
    }
    // Cleared first for the same reason: an unchecked box leaves no tooling hole and no fiducials.
    fab.ToolingHole.reset();
    if (ToolingHoles)
        fab.ToolingHole = Used(*this, &TFabChoices::ToolingDrillMils);
    fab.Fiducials.reset();
    if (Fiducials)
        fab.Fiducials = FiducialSize{Used(*this, &TFabChoices::FiducialCopperMm),
                                     Used(*this, &TFabChoices::FiducialOpeningMm)};
    // Offsets are used only with a frame, matching the InUse conditions in the table.
    if (ToolingHoles && Frame != FrameKind::None)
        fab.ToolingOffset = Used(*this, &TFabChoices::ToolingOffsetMm);
    if (Fiducials && Frame != FrameKind::None)
        fab.FiducialOffset = Used(*this, &TFabChoices::FiducialOffsetMm);
    // UTF-8, as the command line takes it; the panel's file gets it in Latin-1.
    const QByteArray label = Label.trimmed().toUtf8();
    fab.Label.assign(label.constData(), static_cast<std::size_t>(label.size()));
    return fab;
}

std::optional<std::string> TFabChoices::Refusal(bool panelGiven, Length margin) const {
    if (!On)
        return std::nullopt;
    try {
        const Length gap = RoutedGap();
        // On is true here, so Settings() holds a value. Any Error thrown while parsing a length in
        // use, from RoutedGap or Settings, becomes the refusal text. The gap is passed for both
        // directions.
        return FabSettingsRefusal(*Settings(), gap, gap, panelGiven, GivenChoices(*this, margin));
    } catch (const Error& error) {
        return error.what();
    }
}

QString TFabChoices::Problem(bool panelGiven, Length margin) const {
    const auto refusal = Refusal(panelGiven, margin);
    // Adds the full stop, so the refusal "x" is shown as "x.".
    return refusal ? QString::fromStdString(*refusal + ".") : QString();
}

Length TFabChoices::RoutedGap() const {
    // Scored boards get a gap of 0, and GapMm is not parsed at all.
    return Cuts == CutKind::VScore ? 0 : Used(*this, &TFabChoices::GapMm);
}

}  // namespace zb::ui
