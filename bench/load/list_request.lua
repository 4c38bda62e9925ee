-- The pack-list request as the game sends it: a small form POST.
wrk.method = "POST"
wrk.body = "id=19&language=English"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
