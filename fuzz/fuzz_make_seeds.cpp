// Writes a few valid inputs for each fuzz target with the program's own
// writers: fuzz_make_seeds <corpus root>. The output is the same on every run;
// fuzz/corpus holds it, so regenerate it there after a change of a writer.
// fuzz/corpus also keeps inputs that once failed, under names saying why.
#include "fuzz/FuzzSupport.h"
#include "imaging/SxImageAlphaByte.h"
#include "imaging/SxImageRgbaBytes.h"
#include "platform/JuceBase64.h"
#include "presets/ProjectFile.h"
#include "presets/SxPropertySet.h"
#include "presets/SxSettingsFile.h"
#include "presets/XmlText.h"

#include <iostream>

namespace
{
    void put (const juce::File& root, const char* target, const char* name, const void* data, size_t size)
    {
        const auto folder = root.getChildFile (target);
        folder.createDirectory();
        folder.getChildFile (name).replaceWithData (data, size);
    }

    void put (const juce::File& root, const char* target, const char* name, const juce::MemoryBlock& block)
    {
        put (root, target, name, block.getData(), block.getSize());
    }

    /** A "VER3" settings file of the set as the program writes it. */
    juce::MemoryBlock settingsFileOf (const char* fileName, const SxPropertySet& set, const SxImageRgbaBytes* thumbnail)
    {
        const auto file = quillet::fuzz::privateFile (fileName);
        SxSettingsFile::write (file, set, thumbnail);
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    /** The older "VER2" form: the word, then the binary property set. */
    juce::MemoryBlock ver2FileOf (const SxPropertySet& set)
    {
        juce::MemoryOutputStream out;
        out.writeInt (SxSettingsFile::magicVer2);
        set.writeBinary (out);
        return out.getMemoryBlock();
    }
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: fuzz_make_seeds <corpus root>\n";
        return 2;
    }
    quillet::fuzz::usePrivateFolders();
    const juce::File root (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    auto* image = quillet::fuzz::makeSeedImage (5, 3);
    SxImageAlphaByte mask (4, 2);
    mask.data[1] = 9;

    SxPropertySet set;
    set.setText ("preSharpen", "0.7");
    set.setInt ("strokeStyle", 0);
    set.addImage (image, "photo");
    set.addAlphaImage (&mask, "mask");
    set.addAlphaImage (nullptr, "none");

    juce::MemoryOutputStream binary;
    set.writeBinary (binary);
    put (root, "fuzz_read_binary", "set", binary.getMemoryBlock());

    const auto xmlText = set.toPlistText();
    put (root, "fuzz_from_plist_xml", "set.xml", xmlText.toRawUTF8(), xmlText.getNumBytesAsUTF8());

    SxPropertySet forms;
    image->writeToProperties (forms, "c", false);
    juce::MemoryBlock compressed;
    JuceBase64::decode (forms.getValue ("c_data"), compressed);
    juce::MemoryOutputStream asBlob, asText;
    asBlob.write ("\0\0\0", 3);
    asBlob << compressed;
    asText.write ("\1\0\0", 3);
    asText << forms.getValue ("c_data");
    put (root, "fuzz_create_from_properties", "blob", asBlob.getMemoryBlock());
    put (root, "fuzz_create_from_properties", "text", asText.getMemoryBlock());
    // The plain form: width and height as numbers, the pixels themselves.
    juce::MemoryOutputStream asPlain;
    asPlain.write ("\2\5\3", 3);
    asPlain.write (image->data, image->byteCount());
    put (root, "fuzz_create_from_properties", "plain", asPlain.getMemoryBlock());

    juce::MemoryOutputStream tagged, untagged;
    tagged.write ("IMAG", 4);
    tagged.writeInt ((int) compressed.getSize());
    tagged << compressed;
    untagged << compressed;
    put (root, "fuzz_create_from_stream", "tagged", tagged.getMemoryBlock());
    put (root, "fuzz_create_from_stream", "untagged", untagged.getMemoryBlock());

    image->saveRawFile ("seed.tmp");
    juce::MemoryBlock raw;
    SxImageRgbaBytes::rawFileLocation ("seed.tmp").loadFileAsData (raw);
    put (root, "fuzz_load_raw_file", "raw", raw);

    put (root, "fuzz_settings_file", "ver3", settingsFileOf ("seed.pre", set, image));
    put (root, "fuzz_settings_file", "ver2", ver2FileOf (set));

    // Layer dictionaries are stored as one-line XML property lists.
    const auto effectText = [] (const SxPropertySet& layer) {
        auto xml = layer.toPlistXml();
        xml->setTagName ("Effect");
        return XmlText::toOneLineDocument (*xml);
    };
    SxPropertySet layerSettings, subLayerSettings;
    layerSettings.setText ("strokeLength", "0.3");
    layerSettings.setInt ("strokeStyle", 1);
    subLayerSettings.setText ("layerName", "sub");
    subLayerSettings.setInt ("visible", 0);
    SxPropertySet stack;
    stack.setInt ("LayerCount", 1);
    stack.setInt ("SelectedLayer", 1);
    stack.setText ("ClassName1", "QuilletEffect");
    stack.setText ("EffectDictionary1", effectText (layerSettings));
    stack.setInt ("SubLayerCount1", 1);
    stack.setText ("SubLayerClassName1Sub0", "QuilletEffect");
    stack.setText ("SubLayerEffectDictionary1Sub0", effectText (subLayerSettings));

    // Projects: the writer's own form (without its thumbnail, which the
    // reader skips), the same set after "VER2", and the legacy form before
    // both (a word, the property list text, the photo record with or
    // without its tag).
    const auto project = quillet::fuzz::privateFile ("seed.nvp");
    ProjectFile::write (project, stack, *image, 300.0f, 200.0f, nullptr);
    juce::MemoryBlock projectBytes;
    project.loadFileAsData (projectBytes);
    put (root, "fuzz_project_reader", "ver3", projectBytes);
    SxPropertySet projectSet (stack);
    image->writeToProperties (projectSet, ProjectFile::imagePrefix, false);
    projectSet.setDouble (ProjectFile::widthDpiKey, 300.0);
    put (root, "fuzz_project_reader", "ver2", ver2FileOf (projectSet));
    const auto legacyText = stack.toPlistText();
    for (const auto* record : { &tagged, &untagged })
    {
        juce::MemoryOutputStream legacy;
        legacy.writeInt (1);
        legacy.write (legacyText.toRawUTF8(), legacyText.getNumBytesAsUTF8() + 1);
        legacy.write (record->getData(), record->getDataSize());
        put (root, "fuzz_project_reader", record == &tagged ? "legacy" : "legacy-untagged", legacy.getMemoryBlock());
    }

    // Presets as the browser applies them: one layer's settings in each form
    // the reader takes, and a stored stack.
    put (root, "fuzz_preset_apply", "ver3", settingsFileOf ("layer.pre", layerSettings, nullptr));
    put (root, "fuzz_preset_apply", "ver2", ver2FileOf (layerSettings));
    const auto layerXml = layerSettings.toPlistText();
    put (root, "fuzz_preset_apply", "layer.xml", layerXml.toRawUTF8(), layerXml.getNumBytesAsUTF8());
    put (root, "fuzz_preset_apply", "stack", settingsFileOf ("stack.pre", stack, nullptr));

    // The update feed has no writer in the program; this is the form it reads.
    const char feed[] = "version 1.1.14\ndownload https://example.com/quillet-art\n";
    const char feedCrLf[] = "  download https://example.com/a b\r\nversion 2.0.255\r\nnotes ignored\r\n";
    put (root, "fuzz_update_feed", "feed", feed, sizeof (feed) - 1);
    put (root, "fuzz_update_feed", "crlf", feedCrLf, sizeof (feedCrLf) - 1);

    image->release();
    return 0;
}
