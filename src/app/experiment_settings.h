#pragma once

#include "analysis/branch_analysis.h"
#include "measurement/experiment_facts.h"

class ProfileDocument;

// The experiment's facts live in section "Experiment" of the settings file,
// a key for each fact given; a fact without its key is empty. Writing
// replaces the section, so a fact emptied since leaves no key behind.
ExperimentFacts readExperimentFacts(const ProfileDocument& ini);
void writeExperimentFacts(ProfileDocument& ini, const ExperimentFacts& facts);

// The analysis settings live in section "Analysis", every setting a key; a
// missing or unreadable key gives that setting's default.
AnalysisSettings readAnalysisSettings(const ProfileDocument& ini);
void writeAnalysisSettings(ProfileDocument& ini, const AnalysisSettings& settings);
