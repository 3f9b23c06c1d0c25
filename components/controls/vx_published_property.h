// Published-property descriptions made from a getter and a setter, for the controls whose
// properties are reached through their accessors rather than plain members.
#pragma once

#include "vcl/ClassesStreaming.h"

#include <cstdint>
#include <string>

namespace vx_published {

// An integer (or TColor) property with its declared default.
template <class T, class Get, class Set>
vcl::TPropInfo Integer(const std::string& name, std::int64_t defaultValue, Get get, Set set)
{
    vcl::TPropInfo p;
    p.Name = name;
    p.Kind = vcl::pkInteger;
    p.GetOrd = [get](vcl::TPersistent* o) { return std::int64_t(get(static_cast<T*>(o))); };
    p.SetOrd = [set](vcl::TPersistent* o, std::int64_t v) { set(static_cast<T*>(o), v); };
    p.SetDefault(defaultValue);
    return p;
}

template <class T, class Get, class Set>
vcl::TPropInfo Boolean(const std::string& name, bool defaultValue, Get get, Set set)
{
    vcl::TPropInfo p;
    p.Name = name;
    p.Kind = vcl::pkBool;
    p.GetOrd = [get](vcl::TPersistent* o) { return std::int64_t(get(static_cast<T*>(o)) ? 1 : 0); };
    p.SetOrd = [set](vcl::TPersistent* o, std::int64_t v) { set(static_cast<T*>(o), v != 0); };
    p.SetDefault(defaultValue ? 1 : 0);
    return p;
}

// A UnicodeString property; the empty text is its default (not written).
template <class T, class Get, class Set>
vcl::TPropInfo Text(const std::string& name, Get get, Set set)
{
    vcl::TPropInfo p;
    p.Name = name;
    p.Kind = vcl::pkString;
    p.GetText = [get](vcl::TPersistent* o) { return vcl::UTF8String(get(static_cast<T*>(o))).str(); };
    p.SetText = [set](vcl::TPersistent* o, const std::string& v) {
        set(static_cast<T*>(o), vcl::UnicodeString(vcl::UTF8String(v)));
    };
    p.SetDefault(0);
    return p;
}

} // namespace vx_published
