-- Second-level maintenance: the kinds of check and the records, one per vehicle and handling.
--
-- cheliang_jidujianleixing: the kinds; set-up data. Kind 1 is the one the entry windows preselect.
CREATE TABLE cheliang_jidujianleixing (
    id int NOT NULL PRIMARY KEY,
    jidujianleixing varchar(20) NULL,
    beizhu varchar(20) NULL
);

-- cheliang_jidujian: the records; never deleted, voided by bz_zuofei. The plate and owner are copies of
-- the register's and as wide.
CREATE TABLE cheliang_jidujian (
    id int NOT NULL PRIMARY KEY,
    chehao varchar(30) NULL,
    danganhao int NULL,
    chezhu varchar(50) NULL,
    niandu int NULL,
    yuefen int NULL,
    jidu int NULL,
    leixing int NULL,
    beizhu varchar(50) NULL,
    riqi datetime NULL,
    kaishiriqi datetime NULL,
    shixiaoriqi datetime NULL,
    bz_zuofei int NULL DEFAULT 0,
    yibanli int NULL DEFAULT 0,
    caozuoyuan varchar(10) NULL,
    yifukuan int NULL DEFAULT 0
);

CREATE INDEX ix_jidujian_danganhao ON cheliang_jidujian (danganhao);

INSERT INTO cheliang_jidujianleixing (id, jidujianleixing, beizhu) VALUES (1, '二级维护', '');
INSERT INTO cheliang_jidujianleixing (id, jidujianleixing, beizhu) VALUES (2, '综合性能检测', '');
