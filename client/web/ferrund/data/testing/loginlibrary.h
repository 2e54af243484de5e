#pragma once
// The demo's log-in page as the object library of a run holds it: Browser "Demo", Page
// "Login" and the WebEdit "username", found by path ("//input[@id='username']").
inline constexpr char kLoginLibrary[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root version=\"6.0\">"
    "<Object type=\"Web\" class=\"Browser\" name=\"Demo\"><Properties/>"
    "<Object type=\"Web\" class=\"Page\" name=\"Login\"><Properties/>"
    "<Object type=\"Web\" class=\"WebEdit\" name=\"username\" identtype=\"0\" ObjImage=\"\" BgImage=\"\"><Properties>"
    "<item name=\"html tag\" value=\"INPUT\" match=\"1\" pattern=\"0\"/>"
    "<item name=\"xpath\" value=\"&quot;//input[@id='username']&quot;\" match=\"0\" pattern=\"0\"/>"
    "</Properties></Object></Object></Object></Root>";
