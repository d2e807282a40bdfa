#pragma once

#include <QString>
#include <optional>
#include <string>

#include "geometry/Length.h"
#include "panel/fab/FabSettings.h"

class QSettings;

namespace zb::ui {

// The fab panel as the "Panel..." dialog takes it: each length as typed, in the unit its field
// names, so that the dialog shows again exactly what was typed. The defaults are FabSettings'
// and FabGap.
struct TFabChoices {
    bool On = false;
    FrameKind Frame = FrameKind::Full;
    QString FrameWidthMm = QStringLiteral("5");
    QString GapMm = QStringLiteral("2");
    QString TabWidthMm = QStringLiteral("5");
    bool Bites = true;
    QString BiteDrillMils = QStringLiteral("24");
    QString BitePitchMm = QStringLiteral("1");
    bool ToolingHoles = true;
    QString ToolingDrillMils = QStringLiteral("79");
    bool Fiducials = true;
    QString FiducialCopperMm = QStringLiteral("1");
    QString FiducialOpeningMm = QStringLiteral("2");
    QString Label;
    QString ToolingOffsetMm = QStringLiteral("1.5");
    QString FiducialOffsetMm = QStringLiteral("3");
    QString TabClearanceMm = QStringLiteral("1");
    QString BiteInsetMm = QStringLiteral("0.25");
    // Scored boards leave the gap, the tabs and the bites out of use.
    CutKind Cuts = CutKind::Tabs;
    QString ScoreWidthMm = QStringLiteral("0.1");

    // Under "Panel/Fab/". A stored length that is not a number above zero reads as the default.
    static TFabChoices Load(const QSettings& store);
    void Save(QSettings& store) const;

    // Off, or every length the choices use is a number above zero. Lengths left unused (the
    // frame's width without a frame, the drill of bites that are off) are not looked at.
    bool Valid() const;
    // Why the panel cannot be made so, and what to set, as the command line refuses the same
    // settings (the fields named): nullopt when off or when the panel can be made. A panel's size
    // given or not; a margin of 0 is none.
    std::optional<std::string> Refusal(bool panelGiven, Length margin) const;
    // The refusal as the dialog shows it, a sentence; empty when none.
    QString Problem(bool panelGiven, Length margin) const;
    // Nullopt when off. Raises Error naming a length in use that is not valid.
    std::optional<FabSettings> Settings() const;
    // The packer's gaps, both ways: none between scored boards. Raises Error when not valid.
    Length RoutedGap() const;

    friend bool operator==(const TFabChoices&, const TFabChoices&) = default;
};

}  // namespace zb::ui
