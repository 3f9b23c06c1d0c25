// The shared pens and sign bitmap live exactly as long as the module that holds the library:
// loading and unloading it again and again leaves no GDI object behind.
#include <doctest/doctest.h>

#include <windows.h>

TEST_CASE("the shared drawing objects are made when the module loads and deleted when it unloads")
{
    using Get = void (*)(HGDIOBJ*);
    const DWORD kinds[5] = {OBJ_EXTPEN, OBJ_PEN, OBJ_EXTPEN, OBJ_EXTPEN, OBJ_BITMAP};
    for (int cycle = 0; cycle < 3; ++cycle) {
        CAPTURE(cycle);
        HMODULE module = LoadLibraryW(L"controls_static_objects.dll");
        REQUIRE(module);
        auto get = reinterpret_cast<Get>(reinterpret_cast<void*>(GetProcAddress(module, "shared_drawing_objects")));
        REQUIRE((get != nullptr));
        HGDIOBJ objects[5] = {};
        get(objects);
        for (int i = 0; i < 5; ++i) {
            CAPTURE(i);
            CHECK(GetObjectType(objects[i]) == kinds[i]);
        }
        REQUIRE(FreeLibrary(module));
        for (int i = 0; i < 5; ++i) {
            CAPTURE(i);
            CHECK(GetObjectType(objects[i]) == 0);
        }
    }
}
