// VX_config: a non-visual component whose published properties live in one XML settings file,
// loaded after construction and saved before destruction. The properties go through the VCL's
// component streaming: saved, the binary component stream is turned into the settings XML
// (ObjectBinaryToXml); loaded, the XML tree is turned back into a component stream that the
// VCL's reader reads into the component. A class derives from VX_config, registers its published
// properties (vcl/ClassesStreaming.h) and gets persistence with no code of its own.
//
// Create these components with vcl::New and release them with Free, so that the load and the
// save run around the whole object.
//
// A save writes a temporary file beside the settings file and puts it in the file's place only
// once every byte is written: a failed save keeps the old settings and reports failure. Texts
// are written so that the XML reader gives back every character the settings XML can hold (a
// lone line feed, a lone carriage return and leading blanks as character references); floats
// with as many digits as they need; currency values as their internal integer both ways.
#pragma once

#include "vcl/Classes.h"
#include "vcl/ClassesStreaming.h"
#include "vx_buff.h"
#include "vx_xml_tree.h"

// The names of the settings XML, in this order.
extern const char* xml_conf_name[10];
enum { XCN_AKTYWNY, XCN_ENCODING, XCN_NAME, XCN_ITEM, XCN_ITEMS, XCN_OBJECT, XCN_PROPERTY, XCN_TYPE, XCN_VERSION, XCN_XML };

class VX_config : public vcl::TComponent {
public:
    vcl::UnicodeString file_name;
    bool save_ok = true;

    explicit VX_config(vcl::UnicodeString const& file_name);
    ~VX_config() override;

    void AfterConstruction() override;   // load_config with an empty name
    void BeforeDestruction() override;   // save_config with an empty name

    // A non-empty name replaces file_name. When the file exists: reads it, read_config with its
    // first root when that succeeded, then AfterLoadConfig (also when reading failed). A missing
    // file changes nothing and calls nothing.
    void load_config(vcl::UnicodeString const& name);
    void load_config(VxBuff* buf);       // from the buffer's content; nothing for null
    // A non-empty name replaces file_name; nothing (true) when file_name is empty. Creates the
    // file's folders, writes the XML and replaces the file; save_ok and the result tell whether
    // the file now holds the settings.
    bool save_config(vcl::UnicodeString const& name);
    void save_config(VxBuff* buf);       // the XML into buf; nothing for null

    // The tree back into a component stream read into this component; reader errors are
    // handled and exceptions swallowed, so a damaged file leaves what could be read.
    virtual void read_config(Xml_Tree_Node* root);
    // This component's stream as XML at `depth` into the current XML output.
    virtual void write_config(int depth);
    virtual void AfterLoadConfig() {}
};

// Reads the object of a component stream and writes it as the settings XML through the XML
// writer, starting at `depth`.
void ObjectBinaryToXml(vcl::TStream* stream, int depth);
// The settings XML tree of an object node into a component stream (signature included).
void XmlToObjectBinary(Xml_Tree_Node* root, vcl::TStream* stream);
