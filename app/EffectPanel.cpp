/*
 * Builds the title bar, page buttons and tab area once, then swaps one layer's pages in and out of
 * them. Layer and pages are borrowed, so clearLayer has to run before the layer takes its controls
 * down.
 */
#include "app/EffectPanel.h"

#include "layers/Layer.h"
#include "ui/SxBoundsText.h"
#include "ui/SxMainTabComponent.h"

EffectPanel::EffectPanel() : SxColorComponent ("effectControlComponent")
{
    setComponentID ("effectControlComponent");
    setColour (0x343434FFu);

    titleBar.setColour (0x4D4D4DFFu);
    addAndMakeVisible (titleBar);
    SxBoundsText::apply (titleBar, "0,0,parent.width, 30");

    titleLabel.setFont (juce::Font (13.0f));
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    // Clicks on the title go through to the bar beneath it.
    titleLabel.setInterceptsMouseClicks (false, false);
    titleBar.addAndMakeVisible (titleLabel);
    SxBoundsText::apply (titleLabel, "0,5, parent.width, top + 23");

    titleBar.addAndMakeVisible (tabBar);
    SxBoundsText::apply (tabBar, "40, 0, parent.width, parent.height");

    tabs.setTabBar (&tabBar);
    addAndMakeVisible (tabs);
    SxBoundsText::apply (tabs, "0, 30, left + parent.width, parent.height");
}

EffectPanel::~EffectPanel()
{
    clearLayer();
    tabs.setTabBar (nullptr);
}

void EffectPanel::showLayer (Layer& layer)
{
    clearLayer();
    tabs.setLayer (&layer);
    shownLayer = &layer;
    for (auto* page : layer.getTabs())
        tabs.addTab (page);
    // The preferred page is held to those that exist: with three pages a preference of 5 selects
    // 2, and with no pages the index is 0.
    tabs.selectTab (juce::jlimit (0, juce::jmax (0, tabs.getTabCount() - 1), layer.getPreferredTab()), false);
    titleLabel.setText (layer.getTypeName(), juce::dontSendNotification);
}

void EffectPanel::clearLayer()
{
    tabs.clearTabs();
    tabs.setLayer (nullptr);
    shownLayer = nullptr;
    titleLabel.setText ({}, juce::dontSendNotification);
}
