#include "online/SxEmailSignupDialog.h"

#include "platform/UrlLauncher.h"
#include "ui/SxAlertComponent.h"
#include "ui/SxBoundsText.h"

SxEmailSignupDialog::SxEmailSignupDialog (SxNamingDialogCallback* callback) : SxNamingDialog ("EmailSignup", callback, promptText)
{
    setDropStartBoundsText ("(parent.width / 2) - (width / 2), -201, left+300, top+200");
    getPresentation().setRestBoundsText ("(parent.width / 2) - (width / 2), -25, left+300, top+200");
    setSize (300, 200);

    auto& prompt = getPromptLabel();
    prompt.setJustificationType (juce::Justification::centredLeft);
    prompt.setMinimumHorizontalScale (1.0f);
    SxBoundsText::apply (prompt, "20, 35, left+245, top+55");

    auto& box = getNameBox();
    // Free text: an address has "@", "+" and dots the name filter refuses.
    setNameRules (maximumAddressLength, {});
    box.setTextToShowWhenEmpty ("name@example.com", juce::Colours::grey);
    SxBoundsText::apply (box, "parent.width / 2 - (width / 2), 100, left+150, top+25");

    const int buttonY = 100 + 25 + 12;
    getOkButton().setBounds (getWidth() / 2 + 5, buttonY, 71, 22);
    getCancelButton().setBounds (getWidth() / 2 - 76, buttonY, 71, 22);
}

bool SxEmailSignupDialog::isPlausibleAddress (const juce::String& text)
{
    if (text.isEmpty() || text.length() > maximumAddressLength)
        return false;
    for (auto c : text)
        if (c <= 0x20 || c == 0x7f)
            return false;
    const auto at = text.indexOfChar ('@');
    return at > 0 && at == text.lastIndexOfChar ('@') && at < text.length() - 1;
}

//==============================================================================
SubmitEmailThread::SubmitEmailThread (juce::String request, quillet::online::FetchTrust t)
    : juce::Thread ("SubmitEmailThread"), address (std::move (request)), trust (std::move (t))
{
}

SubmitEmailThread::~SubmitEmailThread() { stopThread (10000); }

juce::String SubmitEmailThread::requestAddress (const juce::String& newsletterAddress, const juce::String& email,
                                                const juce::String& applicationName)
{
    using quillet::platform::percentEncoded;
    const auto separator = newsletterAddress.containsChar ('?') ? "&" : "?";
    return newsletterAddress + separator + "email=" + percentEncoded (email)
           + "&message=" + percentEncoded ("InApp Email Signup:" + applicationName);
}

void SubmitEmailThread::run()
{
    // The answer says nothing we act on.
    quillet::online::fetchForOnline (address, quillet::online::limits::itemBytes,
                                     quillet::online::limits::signupTimeoutSeconds, trust,
                                     [this] { return threadShouldExit(); });
}

//==============================================================================
SxNewsletterSignup::SxNewsletterSignup (juce::String address, juce::String name, quillet::online::FetchTrust t)
    : newsletterAddress (std::move (address)), applicationName (std::move (name)), trust (std::move (t))
{
}

SxNewsletterSignup::~SxNewsletterSignup()
{
    for (auto* request : requests)
        request->signalThreadShouldExit();
    requests.clear();
}

bool SxNewsletterSignup::show()
{
    if (! isAvailable())
        return false;
    auto* dialog = new SxEmailSignupDialog (this);
    if (dialog->show())
        return true;
    delete dialog;
    return false;
}

void SxNewsletterSignup::waitForRequests (int timeoutMs)
{
    for (auto* request : requests)
        request->waitForThreadToExit (timeoutMs);
}

void SxNewsletterSignup::nameChosen (const juce::String& name, SxNamingDialog*)
{
    const auto email = name.trim();
    if (! SxEmailSignupDialog::isPlausibleAddress (email))
    {
        auto* alert = new SxAlertComponent ("emailSignupAlert", "Not an E-mail Address",
                                            "\"" + email + "\" is not an e-mail address; nothing was sent.", nullptr);
        if (! alert->show())
            delete alert;
        return;
    }
    // Finished requests go; at most a few are ever on their way.
    for (int i = requests.size(); --i >= 0;)
        if (! requests[i]->isThreadRunning())
            requests.remove (i);
    auto* request = requests.add (new SubmitEmailThread (SubmitEmailThread::requestAddress (newsletterAddress, email, applicationName), trust));
    request->startThread (juce::Thread::Priority::low);
    ++started;
}
