#pragma once

#include "online/OnlineFetch.h"
#include "ui/SxNamingDialog.h"
#include "ui/SxNamingDialogCallback.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The newsletter sign-up: the naming dialog laid out for an e-mail address,
    which it takes as free text (at most 254 characters). */
class SxEmailSignupDialog : public SxNamingDialog
{
public:
    static constexpr int maximumAddressLength = 254;
    static constexpr const char* promptText = "Fill in email address to sign up for Nuvora Newsletters and new product "
                                               "announcements. (You can opt-out at any time)";

    explicit SxEmailSignupDialog (SxNamingDialogCallback* callback);

    /** Something that can be an address: one "@" with text on both sides,
        no spaces or control characters, at most 254 characters. */
    static bool isPlausibleAddress (const juce::String& text);
};

/** Sends one sign-up request: a GET of the newsletter address with "email"
    and "message" as URL-encoded query values. The answer is not looked at. */
class SubmitEmailThread : public juce::Thread
{
public:
    SubmitEmailThread (juce::String requestAddress, quillet::online::FetchTrust trust);
    ~SubmitEmailThread() override;

    /** The request's address: the newsletter address with the two values. */
    static juce::String requestAddress (const juce::String& newsletterAddress, const juce::String& email,
                                        const juce::String& applicationName);

    void run() override;

private:
    const juce::String address;
    const quillet::online::FetchTrust trust;
};

/** Owns the dialog's answer: starts a request for every address accepted. */
class SxNewsletterSignup : public SxNamingDialogCallback
{
public:
    SxNewsletterSignup (juce::String newsletterAddress, juce::String applicationName, quillet::online::FetchTrust trust);
    ~SxNewsletterSignup() override;

    bool isAvailable() const { return newsletterAddress.isNotEmpty(); }
    /** Drops the dialog in; false when there is no address or no host. */
    bool show();
    /** Waits for the requests still on their way (tests). */
    void waitForRequests (int timeoutMs);
    int getRequestsStarted() const noexcept { return started; }

    void nameChosen (const juce::String& name, SxNamingDialog* dialog) override;

private:
    const juce::String newsletterAddress, applicationName;
    const quillet::online::FetchTrust trust;
    juce::OwnedArray<SubmitEmailThread> requests;
    int started = 0;
};
