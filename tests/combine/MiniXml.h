/*
 * A small recursive-descent reader turns XML text into a tree of XmlElement values. MiniXmlParser
 * keeps a reference to the text and one cursor, i_, which Parse, Element, Name and Skip all move
 * forward. Parse skips an optional declaration, reads exactly one root element and refuses
 * anything but blanks after it. Decode turns entity references in text and attribute values back
 * into characters, and FindAll then searches the finished tree by element name.
 */
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace zb::test {

// Just enough XML for checking generated pictures: elements with attributes and text, entities
// decoded; throws on anything malformed, so a broken file fails the test.
struct XmlElement {
    std::string Name;
    std::map<std::string, std::string> Attributes;
    std::string Text;
    std::vector<XmlElement> Children;

    // The pointers point into Children, so they stay valid only while this element lives
    // unchanged. The element itself is never matched: only its descendants are, with each parent
    // ahead of its own children.
    std::vector<const XmlElement*> FindAll(const std::string& name) const {
        std::vector<const XmlElement*> found;
        Collect(name, found);
        return found;
    }

  private:
    // Searches depth first, so a matching child is pushed before any of its matching descendants.
    void Collect(const std::string& name, std::vector<const XmlElement*>& found) const {
        for (const XmlElement& child : Children) {
            if (child.Name == name)
                found.push_back(&child);
            child.Collect(name, found);
        }
    }
};

class MiniXmlParser {
  public:
    // Only a reference is kept, so the text must outlive every call to Parse.
    explicit MiniXmlParser(const std::string& text) : s_(text) {}

    XmlElement Parse() {
        Skip();
        // The whole declaration is passed over, up to and including its "?>", and none of it is
        // checked.
        if (s_.compare(i_, 5, "<?xml") == 0)
            i_ = Find("?>") + 2;
        Skip();
        XmlElement root = Element();
        Skip();
        if (i_ != s_.size())
            throw std::runtime_error("content after the root element");
        return root;
    }

  private:
    std::size_t Find(const char* what) {
        const std::size_t at = s_.find(what, i_);
        if (at == std::string::npos)
            throw std::runtime_error(std::string("missing ") + what);
        return at;
    }
    void Skip() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_])))
            ++i_;
    }
    std::string Name() {
        const std::size_t start = i_;
        while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) ||
                                  s_[i_] == '-' || s_[i_] == '_' || s_[i_] == ':'))
            ++i_;
        if (i_ == start)
            throw std::runtime_error("name expected");
        return s_.substr(start, i_ - start);
    }
    // Works character by character: "a&amp;b" gives "a&b". A numeric reference is read as a
    // decimal number and becomes one char.
    static std::string Decode(const std::string& raw) {
        std::string out;
        for (std::size_t k = 0; k < raw.size(); ++k) {
            if (raw[k] == '<')
                throw std::runtime_error("'<' in text");
            if (raw[k] != '&') {
                out += raw[k];
                continue;
            }
            const std::size_t end = raw.find(';', k);
            if (end == std::string::npos)
                throw std::runtime_error("unterminated entity");
            const std::string entity = raw.substr(k + 1, end - k - 1);
            if (entity == "amp")
                out += '&';
            else if (entity == "lt")
                out += '<';
            else if (entity == "gt")
                out += '>';
            else if (entity == "quot")
                out += '"';
            else if (entity.size() > 1 && entity[0] == '#')
                out += static_cast<char>(std::stoi(entity.substr(1)));
            else
                throw std::runtime_error("unknown entity " + entity);
            // Setting k to the ';' lets the loop's ++k resume just after the entity.
            k = end;
        }
        return out;
    }
    XmlElement Element() {
        if (s_[i_] != '<')
            throw std::runtime_error("'<' expected");
        ++i_;
        XmlElement e;
        e.Name = Name();
        for (;;) {
            Skip();
            // "/>" closes an element at once, with no text and no children.
            if (s_.compare(i_, 2, "/>") == 0) {
                i_ += 2;
                return e;
            }
            if (s_[i_] == '>') {
                ++i_;
                break;
            }
            const std::string key = Name();
            // Values must be in double quotes, with nothing between the name, '=' and the quote.
            if (s_[i_] != '=' || s_[i_ + 1] != '"')
                throw std::runtime_error("attribute value expected");
            i_ += 2;
            const std::size_t end = Find("\"");
            if (!e.Attributes.emplace(key, Decode(s_.substr(i_, end - i_))).second)
                throw std::runtime_error("duplicate attribute " + key);
            i_ = end + 1;
        }
        // Text joins every run between the children, blanks included, so "<a>x<b/>y</a>" gives
        // Text "xy" and one child b.
        for (;;) {
            const std::size_t lt = Find("<");
            e.Text += Decode(s_.substr(i_, lt - i_));
            i_ = lt;
            if (s_.compare(i_, 2, "</") == 0) {
                i_ += 2;
                // The end tag must repeat the element's name exactly, and '>' must follow it with
                // no blank.
                if (Name() != e.Name)
                    throw std::runtime_error("mismatched end tag");
                if (s_[i_] != '>')
                    throw std::runtime_error("'>' expected");
                ++i_;
                return e;
            }
            e.Children.push_back(Element());
        }
    }

    const std::string& s_;
    std::size_t i_ = 0;
};

}  // namespace zb::test
